// Saving a file that a new file cannot replace: the new records are
// appended after its last byte, whatever its layout, and no failure or
// change behind the save's back costs a byte it held.

#include "fixtures/user_folder.h"
#include "ofAppHeadlessWindow.h"
#include "ofAppRunner.h"
#include "ofFileUtils.h"
#include "param_name.h"
#include "support/child_process.h"
#include "support/file_bytes.h"
#include "support/file_size_limit.h"
#include "support/ordinary_user.h"
#include "support/record_layouts.h"

#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <fcntl.h>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

ino_t inodeOf(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// One save as the editor makes it: the document read from old (three
// records) with two records added, printed as the program prints.
struct AppendSave {
    std::string content;
    ofFileAppend append;
};

AppendSave appendTwo(const RecordLayout& l, const std::string& old) {
    AppendSave s;
    const std::string read = printedFile(l, 0, 3);
    s.content = read + printedFile(l, 3, 2);
    s.append.before = ofFileBytesOf(old);
    s.append.appendedFrom = read.size();
    return s;
}

// "written" or "failed: <error>", and whether after holds what the file holds.
std::string saveAndReport(const std::string& path, const AppendSave& s, const ofFileAppend* append) {
    std::string error;
    ofFileBytes after;
    bool ok = ofReplaceFileContent(path, s.content, &error, append, &after);
    std::string report = ok ? "written" : "failed: " + error;
    if (!after.known) return report + " (after unknown)";
    return report + (ofFileHolds(after, readBytes(path), s.content) ? "" : " (after is not what the file holds)");
}

enum class SaveRoute { renamed, hardLinked, readOnlyFolder };

struct LayoutCase {
    std::string name;
    RecordLayout layout;
    SaveRoute route;
};

std::vector<LayoutCase> layoutCases() {
    std::vector<LayoutCase> cases;
    const std::pair<SaveRoute, const char*> routes[] = {
        {SaveRoute::renamed, "replaced by a rename"},
        {SaveRoute::hardLinked, "hard-linked, in place"},
        {SaveRoute::readOnlyFolder, "in a read-only folder, in place"},
    };
    for (const RecordLayout& l : recordLayouts())
        for (const auto& r : routes) cases.push_back({std::string(l.name) + ", " + r.second, l, r.first});
    return cases;
}

class InPlaceLayouts : public UserFolderTest<LayoutCase> {};

TEST_P(InPlaceLayouts, EarlierBytesStayByteForByteAndTheNewRecordsFollow) {
    const LayoutCase& c = GetParam();
    const std::string old = layoutFile(c.layout, 0, 3);
    ASSERT_TRUE(writeUserFile("data/f", old, 0644));
    if (c.route == SaveRoute::hardLinked) {
        ASSERT_EQ(link("data/f", "elsewhere/g"), 0);
    }
    if (c.route == SaveRoute::readOnlyFolder) {
        ASSERT_EQ(chmod("data", 0555), 0);
    }
    const ino_t inode = inodeOf("data/f");
    const AppendSave s = appendTwo(c.layout, old);

    std::string report = runAsOrdinaryUser([&] { return saveAndReport("data/f", s, &s.append); });
    chmod("data", 0755);

    EXPECT_EQ(report, "written");
    const std::string now = readBytes("data/f");
    if (c.route == SaveRoute::renamed) {
        EXPECT_EQ(now, s.content);  // printed whole, as the program prints
        EXPECT_NE(inodeOf("data/f"), inode);
    } else {
        EXPECT_EQ(now.substr(0, old.size()), old);
        EXPECT_EQ(now.substr(old.size()), s.content.substr(s.append.appendedFrom));
        EXPECT_EQ(inodeOf("data/f"), inode);
    }
    if (c.route == SaveRoute::hardLinked) {
        EXPECT_EQ(readBytes("elsewhere/g"), now);
    }
    EXPECT_EQ(namesIn("data"), std::vector<std::string>{"f"});
}

INSTANTIATE_TEST_SUITE_P(Files, InPlaceLayouts, ::testing::ValuesIn(layoutCases()), ByCaseName());

// The file no longer holds what the editor read (another program wrote it,
// or no record of it is given): it is rewritten whole where a copy of it can
// be kept meanwhile, and else left alone with the reason.
struct RewriteCase {
    const char* name;
    bool readOnlyFolder;
    bool changedBehind;  // else no record of the bytes is given
    bool backupTaken;    // data/f.backup-1 is someone else's file
    std::string result;
};

class InPlaceRewrite : public UserFolderTest<RewriteCase> {};

TEST_P(InPlaceRewrite, IsWholeOrRefusedAndTheOldBytesAreNeverLost) {
    const RewriteCase& c = GetParam();
    const RecordLayout l = recordLayouts()[1];  // CRLF: the print differs from the first byte on
    const std::string read = layoutFile(l, 0, 3);
    const std::string held = c.changedBehind ? layoutFile(l, 0, 2) : read;
    ASSERT_TRUE(writeUserFile("data/f", held, 0644));
    ASSERT_EQ(link("data/f", "elsewhere/g"), 0);
    const std::string someones = "<kept by someone />\n";
    if (c.backupTaken) {
        ASSERT_TRUE(writeUserFile("data/f.backup-1", someones, 0644));
    }
    if (c.readOnlyFolder) {
        ASSERT_EQ(chmod("data", 0555), 0);
    }
    const AppendSave s = appendTwo(l, read);

    std::string report = runAsOrdinaryUser([&] {
        return saveAndReport("data/f", s, c.changedBehind ? &s.append : nullptr);
    });
    chmod("data", 0755);

    EXPECT_EQ(report, c.result);
    const bool written = c.result == "written";
    EXPECT_EQ(readBytes("elsewhere/g"), written ? s.content : held);
    std::vector<std::string> names{"f"};
    if (c.backupTaken) names.push_back("f.backup-1");
    EXPECT_EQ(namesIn("data"), names);  // the copy went once the save was done
    if (c.backupTaken) {
        EXPECT_EQ(readBytes("data/f.backup-1"), someones);
    }
}

const RewriteCase kRewriteCases[] = {
    {"changed behind the save", false, true, false, "written"},
    {"no record of what was read", false, false, false, "written"},
    {"changed behind the save, the first copy name taken", false, true, true, "written"},
    {"changed behind the save, in a read-only folder", true, true, false,
     "failed: data/f is not rewritten in place: no copy of it can be kept beside it first: Permission denied"},
};

INSTANTIATE_TEST_SUITE_P(Files, InPlaceRewrite, ::testing::ValuesIn(kRewriteCases), ByCaseName());

// A write that fails (a size limit, a full disk) leaves the file as it was:
// cut back after an append, put back after a rewrite, untouched by the
// rename route. Each runs in a child: the limit and the small file system
// are its own.
enum class Limit { fileSize, fullDisk };

struct FailingCase {
    const char* name;
    Limit limit;
    bool hardLinked;
    bool appendGiven;
    std::string result;
};

const char* const kSmall = "small";  // where a small file system is mounted for a full disk

std::string failingSave(const FailingCase& c, const std::string& old, const AppendSave& s) {
    const std::string folder = c.limit == Limit::fullDisk ? kSmall : "data";
    const std::string path = folder + "/f";
    if (c.limit == Limit::fullDisk &&
        mount("quillform-small", kSmall, "tmpfs", 0, "size=256k,mode=0755") != 0)
        return "(no small file system)";
    if (!writeBytes(path, old)) return "(no file)";
    if (c.hardLinked && link(path.c_str(), (folder + "/g").c_str()) != 0) return "(no second name)";
    if (c.limit == Limit::fullDisk) {
        // The rest of the file system filled, to the last page.
        int filler = open((folder + "/filler").c_str(), O_WRONLY | O_CREAT, 0600);
        std::string block(4096, 'z');
        while (write(filler, block.data(), block.size()) > 0) {
        }
        while (write(filler, block.data(), 1) > 0) {
        }
        close(filler);
    }
    std::string report;
    {
        FileSizeLimit limit(c.limit == Limit::fileSize ? old.size() + 100 : RLIM_INFINITY);
        report = saveAndReport(path, s, c.appendGiven ? &s.append : nullptr);
    }
    report += readBytes(path) == old ? "" : " (the file changed)";
    for (const std::string& name : namesIn(folder))
        if (name != "f" && name != "g" && name != "filler") report += " (left: " + name + ")";
    return report;
}

class FailingWrites : public ::testing::TestWithParam<FailingCase> {
protected:
    ScratchFolder folder;
};

TEST_P(FailingWrites, LeaveTheFileAsItWasAndSayWhy) {
    const FailingCase& c = GetParam();
    ASSERT_FALSE(folder.path.empty());
    ASSERT_EQ(mkdir(kSmall, 0755), 0);
    const RecordLayout l = recordLayouts()[2];
    const std::string old = layoutFile(l, 0, 3, 40);
    AppendSave s = appendTwo(l, old);
    s.content = printedFile(l, 0, 3, 40);
    s.append.appendedFrom = s.content.size();
    s.content += printedFile(l, 3, 30, 40);  // far more than a page past the limit
    if (c.limit == Limit::fullDisk) {
        ASSERT_EQ(geteuid(), 0u) << "a file system of its own takes root: run the unit tests as root (CI does)";
    }
    std::string report = c.limit == Limit::fullDisk ? runWithOwnMounts([&] { return failingSave(c, old, s); })
                                                    : runInChild([&] { return failingSave(c, old, s); });
    EXPECT_EQ(report, c.result);
}

const FailingCase kFailingCases[] = {
    {"an append past the size limit", Limit::fileSize, true, true,
     "failed: cannot write data/f: File too large"},
    {"a rewrite past the size limit", Limit::fileSize, true, false,
     "failed: cannot write data/f: File too large"},
    {"a new file past the size limit", Limit::fileSize, false, true,
     "failed: cannot write data/f: File too large (after unknown)"},
    {"an append on a full disk", Limit::fullDisk, true, true,
     "failed: cannot write small/f: No space left on device"},
    {"a new file on a full disk", Limit::fullDisk, false, true,
     "failed: cannot write small/f: No space left on device (after unknown)"},
};

INSTANTIATE_TEST_SUITE_P(Writes, FailingWrites, ::testing::ValuesIn(kFailingCases), ByCaseName());

// The program ignores SIGXFSZ from the moment the kit sets up its window, so
// a size limit fails the write, which the save reports, instead of ending
// the program with the edits unsaved.
TEST(SizeLimitSignal, ASaveUnderASizeLimitFailsAndTheProgramGoesOn) {
    ScratchFolder folder;
    ASSERT_FALSE(folder.path.empty());
    std::string report = runInChild([] {
        std::signal(SIGXFSZ, SIG_DFL);
        ofAppHeadlessWindow window;
        ofSetupOpenGL(&window, 300, 200, OF_WINDOW);
        rlimit low{1000, RLIM_INFINITY};
        if (setrlimit(RLIMIT_FSIZE, &low) != 0) return std::string("(no size limit)");
        std::string error;
        bool ok = ofReplaceFileContent("data/f", std::string(5000, 'x'), &error);
        return (ok ? "written" : "failed: ") + error;
    });
    EXPECT_EQ(report, "failed: cannot write data/f: File too large");
    EXPECT_EQ(namesIn("data"), std::vector<std::string>{});
}

}  // namespace

namespace {

// Where the system refuses a rename over the file (a file mounted over its
// name, as a container's single-file volume; a name too long for the
// temporary one), the save writes in place, by the same rules. Each case is
// arranged and saved in a child with mounts of its own.
struct RefusedRenameCase {
    const char* name;
    std::function<std::string()> arrange;  // gives the path to save
    bool appendGiven;                      // else the save must rewrite the file whole
    std::string result;
    const char* real;  // the file that must hold the save
};

const std::string kOldText = "<Animation>old</Animation>\r\n";
const std::string kPrintedOld = "<Animation>old</Animation>\n";
const std::string kAdded = "<Animation>new</Animation>\n";
const std::string kLongName(250, 'n');

std::string boundOverItsName() {
    if (!writeBytes("elsewhere/real", kOldText) || !writeBytes("data/f", "")) return "";
    if (mount("elsewhere/real", "data/f", nullptr, MS_BIND, nullptr) != 0) return "";
    return "data/f";
}

std::string linkedToALongName() {
    if (!writeBytes("elsewhere/" + kLongName, kOldText)) return "";
    if (symlink(("../elsewhere/" + kLongName).c_str(), "data/f") != 0) return "";
    return "data/f";
}

std::vector<RefusedRenameCase> refusedRenameCases() {
    return {
        {"a file mounted over its name, appended", boundOverItsName, true, "written", "elsewhere/real"},
        {"a file mounted over its name, rewritten", boundOverItsName, false, "written", "elsewhere/real"},
        {"a link to a long name, appended", linkedToALongName, true, "written", "elsewhere/nnn"},
        // The copy's name would be too long as well.
        {"a link to a long name, rewritten", linkedToALongName, false,
         "failed: {real} is not rewritten in place: no copy of it can be kept beside it first: File name too long",
         "elsewhere/nnn"},
    };
}

class RefusedRenames : public ::testing::TestWithParam<RefusedRenameCase> {
protected:
    ScratchFolder folder;
};

TEST_P(RefusedRenames, FallBackToWritingInPlace) {
    const RefusedRenameCase& c = GetParam();
    ASSERT_FALSE(folder.path.empty());
    ASSERT_EQ(geteuid(), 0u) << "mounting takes root: run the unit tests as root (CI does)";
    ASSERT_EQ(mkdir("elsewhere", 0755), 0);
    const std::string real = std::string(c.real) == "elsewhere/nnn" ? "elsewhere/" + kLongName : c.real;
    std::string expected = c.result;
    if (expected.find("{real}") != std::string::npos) {
        char resolved[PATH_MAX];
        ASSERT_TRUE(realpath(".", resolved));
        expected.replace(expected.find("{real}"), 6, std::string(resolved) + "/" + real);
    }
    const std::string content = c.appendGiven ? kPrintedOld + kAdded : "<Animation>other</Animation>\n";
    std::string report = runWithOwnMounts([&] {
        const std::string path = c.arrange();
        if (path.empty()) return std::string("(could not arrange it)");
        // The folder the file is renamed in, which a save in place leaves alone.
        const std::string renamedIn = std::string(c.real) == "elsewhere/real" ? "data" : "elsewhere";
        struct stat before, folderBefore;
        stat(real.c_str(), &before);
        stat(renamedIn.c_str(), &folderBefore);
        usleep(20000);
        AppendSave s{content, {ofFileBytesOf(kOldText), kPrintedOld.size()}};
        std::string r = saveAndReport(path, s, c.appendGiven ? &s.append : nullptr);
        struct stat now, folderNow;
        stat(real.c_str(), &now);
        stat(renamedIn.c_str(), &folderNow);
        if (now.st_ino != before.st_ino) r += " (replaced, not written in place)";
        if (c.appendGiven && folderNow.st_mtim.tv_nsec != folderBefore.st_mtim.tv_nsec) r += " (its folder changed)";
        const std::string wanted = r != "written" ? kOldText : c.appendGiven ? kOldText + kAdded : content;
        if (readBytes(real) != wanted) r += " (holds " + readBytes(real) + ")";
        if (readBytes("data/f") != wanted) r += " (data/f holds " + readBytes("data/f") + ")";
        for (const std::string& name : namesIn("data"))
            if (name != "f") r += " (left: " + name + ")";
        return r;
    });
    EXPECT_EQ(report, expected);
}

INSTANTIATE_TEST_SUITE_P(Files, RefusedRenames, ::testing::ValuesIn(refusedRenameCases()), ByCaseName());

// The route is chosen before anything is made: a save in place leaves its
// folder exactly as it was, its time of change too.
TEST(InPlaceFolder, AnInPlaceSaveLeavesTheFolderUntouched) {
    ScratchFolder folder;
    ASSERT_FALSE(folder.path.empty());
    ASSERT_TRUE(writeBytes("data/f", kOldText));
    ASSERT_EQ(link("data/f", "second-name"), 0);
    struct stat before;
    ASSERT_EQ(stat("data", &before), 0);
    usleep(20000);  // a change would show in the folder's times
    AppendSave s{kPrintedOld + kAdded, {ofFileBytesOf(kOldText), kPrintedOld.size()}};
    EXPECT_EQ(saveAndReport("data/f", s, &s.append), "written");
    EXPECT_EQ(readBytes("second-name"), kOldText + kAdded);
    struct stat after;
    ASSERT_EQ(stat("data", &after), 0);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(after.st_ctim.tv_nsec, before.st_ctim.tv_nsec);
}

// A file written whole, or appended to so that it holds the whole content,
// is recorded as holding the content written, without a hash: a later save
// in place checks the file against its own content byte for byte, and
// appends only where the file still holds it.
struct AsWrittenCase {
    const char* name;
    std::function<void(int fd, off_t size)> meanwhile;  // done to the file behind the saves' back
};

const AsWrittenCase kAsWrittenCases[] = {
    {"unchanged", [](int, off_t) {}},
    {"one byte changed", [](int fd, off_t) { ASSERT_EQ(pwrite(fd, "X", 1, 1), 1); }},
    {"cut short by a byte", [](int fd, off_t size) { ASSERT_EQ(ftruncate(fd, size - 1), 0); }},
    {"a byte added", [](int fd, off_t size) { ASSERT_EQ(pwrite(fd, "\n", 1, size), 1); }},
};

class InPlaceAfterReplace : public ::testing::TestWithParam<AsWrittenCase> {};

TEST_P(InPlaceAfterReplace, AppendsOnlyWhereTheFileStillHoldsWhatWasWritten) {
    struct First {
        const char* route;
        std::string onDisk, content;
        bool linked;  // a second name: the first save is in place too
    };
    for (const First& first : {First{"replaced whole", kOldText, kPrintedOld, false},
                               First{"rewritten in place", kOldText, kPrintedOld, true},
                               First{"appended to in place", kPrintedOld, kPrintedOld + kAdded, true}}) {
        SCOPED_TRACE(first.route);
        ScratchFolder folder;
        ASSERT_FALSE(folder.path.empty());
        ASSERT_TRUE(writeBytes("data/f", first.onDisk));
        if (first.linked) {
            ASSERT_EQ(link("data/f", "second-name"), 0);
        }
        ofFileBytes written;
        ASSERT_TRUE(ofReplaceFileContent("data/f", first.content, nullptr, nullptr, &written));
        ASSERT_TRUE(ofFileHolds(written, readBytes("data/f"), first.content));
        if (!first.linked) {
            ASSERT_EQ(link("data/f", "second-name"), 0);  // the next save is in place
        }
        const int fd = open("data/f", O_WRONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        GetParam().meanwhile(fd, static_cast<off_t>(first.content.size()));
        close(fd);
        AppendSave s{first.content + kAdded, {written, first.content.size()}};
        EXPECT_EQ(saveAndReport("data/f", s, &s.append), "written");
        EXPECT_EQ(readBytes("second-name"), s.content);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, InPlaceAfterReplace, ::testing::ValuesIn(kAsWrittenCases), ByCaseName());

}  // namespace
