// Replacing a file's content: what happens to links, owners, modes and
// protected files, on real files, with the save run by an ordinary user where
// permissions decide.

#include "fixtures/data_folder.h"
#include "headless_fixture.h"
#include "testApp.h"
#include "ofFileUtils.h"
#include "param_name.h"
#include "support/file_size_limit.h"
#include "fixtures/user_folder.h"
#include "support/ordinary_user.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// kNew begins with every byte of kOld and adds one more record, so the new content is longer than
// the old and shares its whole start; an in-place write of it differs from the old file only past
// the old length.
const std::string kOld = "<Animation>old record</Animation>\n";
const std::string kNew = kOld + "<Animation>new record</Animation>\n";

// A snapshot of what a save must keep at a path; every field stays zero or false when nothing can
// be reached there.
struct FileState {
    bool exists = false;
    bool link = false;
    ino_t inode = 0;
    uid_t uid = 0;
    gid_t gid = 0;
    mode_t mode = 0;
};

// lstat looks at the name itself, so link records whether the path is a symbolic link; stat then
// follows links, so inode, owner and mode are those of the file at the end. A dangling link or a
// loop gives link true with exists false. Masking with 07777 drops the file-type bits and keeps
// permissions plus the setuid, setgid and sticky bits.
FileState stateOf(const std::string& path) {
    FileState s;
    struct stat st;
    if (lstat(path.c_str(), &st) == 0) s.link = S_ISLNK(st.st_mode);
    if (stat(path.c_str(), &st) != 0) return s;
    s.exists = true;
    s.inode = st.st_ino;
    s.uid = st.st_uid;
    s.gid = st.st_gid;
    s.mode = st.st_mode & 07777;
    return s;
}

// Names in folder left by an unfinished write.
std::vector<std::string> temporaries(const std::string& folder) {
    std::vector<std::string> names;
    // Any name holding ".tmp-" anywhere counts, and full paths are returned so a failed
    // expectation names each leftover.
    for (const std::string& name : namesIn(folder))
        if (name.find(".tmp-") != std::string::npos) names.push_back(folder + "/" + name);
    return names;
}

void writeOwned(const std::string& path, const std::string& bytes, mode_t mode, uid_t uid, gid_t gid) {
    // An ASSERT inside a void helper returns only from the helper, not from the test; the test is
    // still marked failed, and the path is printed with it.
    ASSERT_TRUE(writeOwnedFile(path, bytes, mode, uid, gid)) << path;
}

void writeForUser(const std::string& path, const std::string& bytes, mode_t mode) {
    // Same pattern as writeOwned: a failed write marks the test failed and prints the path.
    ASSERT_TRUE(writeUserFile(path, bytes, mode)) << path;
}

// replaced means the file at the end gets a new inode, inPlace means the same inode is rewritten,
// and none means the inode is not checked; the test compares inodes before and after.
enum class Route { replaced, inPlace, none };

struct ReplaceCase {
    const char* name;
    std::function<void()> arrange;  // as root, in a folder holding data/ and elsewhere/, both the user's
    bool asUser;                    // the save is made by the ordinary user
    bool needsRoot;                 // arranging it takes root (files of other users)
    // Relative to the scratch folder, read after the save; for a link it is the file the link ends
    // at.
    std::string real;               // the file the save must reach
    bool written;
    // May start with "{folder}", which the test turns into the scratch folder's resolved path
    // before comparing.
    std::string error;  // the failure's text, when not written
    Route route;
    // Hard links to the real file; after a written save each must hold the new bytes and share its
    // inode.
    std::vector<std::string> otherNames;  // further names of the real file
};

std::vector<ReplaceCase> replaceCases() {
    // Taken once here and copied into the one lambda that needs it, since the lambdas are run
    // later, inside each test.
    const uid_t u = ordinaryUser();
    return {
        {"a plain file", [] { writeForUser("data/f", kOld, 0640); }, true, false, "data/f", true, "", Route::replaced, {}},
        {"a plain file, saved by root", [] { writeForUser("data/f", kOld, 0640); }, false, false, "data/f", true, "",
         Route::replaced, {}},
        {"no file yet", [] {}, true, false, "data/f", true, "", Route::replaced, {}},
        {"a link to a file elsewhere",
         [] {
             writeForUser("elsewhere/real", kOld, 0644);
             // The target is relative to data/, where the link lives, so "../elsewhere/real" names
             // elsewhere/real in the scratch folder.
             fs::create_symlink("../elsewhere/real", "data/f");
         },
         true, false, "elsewhere/real", true, "", Route::replaced, {}},
        {"a chain of two links",
         [] {
             writeForUser("elsewhere/real", kOld, 0644);
             // The first link gets an absolute target and the second a relative one, so the chain
             // mixes both kinds.
             fs::create_symlink(fs::absolute("elsewhere/real"), "data/g");
             fs::create_symlink("g", "data/f");
         },
         true, false, "elsewhere/real", true, "", Route::replaced, {}},
        {"a dangling link", [] { fs::create_symlink("../elsewhere/missing", "data/f"); }, true, false,
         "elsewhere/missing", true, "", Route::replaced, {}},
        {"links in a loop",
         [] {
             // f names g and g names f, so resolving data/f never ends and the save must fail
             // without creating anything.
             fs::create_symlink("g", "data/f");
             fs::create_symlink("f", "data/g");
         },
         true, false, "data/f", false, "data/f cannot be reached: Too many levels of symbolic links (a loop of links, or more links in a row than the "
         "system follows)", Route::none,
         {}},
        // The kernel follows links with its own checks: search rights on
        // every folder of the way apply to the link's target too.
        {"a link into a folder the user may not search",
         [] {
             fs::create_directory("elsewhere/closed");
             chmod("elsewhere/closed", 0700);
             // The folder is owned by root with mode 0700, so the ordinary user cannot pass
             // through it even though the link itself lies in the user's own data/.
             lchown("elsewhere/closed", 0, 0);
             writeOwned("elsewhere/closed/real", kOld, 0666, 0, 0);
             fs::create_symlink("../elsewhere/closed/real", "data/f");
         },
         true, true, "elsewhere/closed/real", false,
         "data/f cannot be reached: Permission denied (the system refuses the link, or a folder on its way)",
         Route::none, {}},
        {"a link to nothing in a folder the user may not search",
         [] {
             fs::create_directory("elsewhere/closed");
             chmod("elsewhere/closed", 0700);
             lchown("elsewhere/closed", 0, 0);
             fs::create_symlink("../elsewhere/closed/missing", "data/f");
         },
         true, true, "elsewhere/closed/missing", false,
         "data/f cannot be reached: Permission denied (the system refuses the link, or a folder on its way)",
         Route::none, {}},
        {"a file with a second hard link",
         [] {
             writeForUser("data/f", kOld, 0644);
             // A second name for the same inode: only a rewrite of that inode lets elsewhere/g see
             // the new bytes, so the route must be inPlace.
             fs::create_hard_link("data/f", "elsewhere/g");
         },
         true, false, "data/f", true, "", Route::inPlace, {"elsewhere/g"}},
        {"another user's 0600 file, saved by root", [] { writeForUser("data/f", kOld, 0600); }, false, true,
         "data/f", true, "", Route::replaced, {}},
        {"root's 0666 file, saved by the user", [] { writeOwned("data/f", kOld, 0666, 0, 0); }, true, true, "data/f",
         true, "", Route::inPlace, {}},
        {"the user's file in a group the user is not in", [u] { writeOwned("data/f", kOld, 0664, u, 0); }, true, true,
         "data/f", true, "", Route::inPlace, {}},
        {"a write-protected file", [] { writeForUser("data/f", kOld, 0444); }, true, false, "data/f", false,
         "data/f is not writable: Permission denied", Route::none, {}},
        {"a write-protected file, saved by root", [] { writeForUser("data/f", kOld, 0444); }, false, false, "data/f",
         true, "", Route::replaced, {}},
        {"a link to a write-protected file",
         [] {
             // Reached through a link, the refusal names the resolved path, hence the "{folder}"
             // prefix in the expected text.
             writeForUser("elsewhere/real", kOld, 0444);
             fs::create_symlink("../elsewhere/real", "data/f");
         },
         true, false, "elsewhere/real", false, "{folder}/elsewhere/real is not writable: Permission denied",
         Route::none, {}},
        {"a writable file in a read-only folder",
         [] {
             writeForUser("data/f", kOld, 0644);
             // With data/ at 0555 no new name can be made in it, so a writable file there can only
             // be rewritten in place.
             chmod("data", 0555);
         },
         true, false, "data/f", true, "", Route::inPlace, {}},
        // It cannot be read, so what it holds cannot be checked or kept.
        {"a write-only file in a read-only folder",
         [] {
             // Mode 0200 lets the user write the file but not read it.
             writeForUser("data/f", kOld, 0200);
             chmod("data", 0555);
         },
         true, false, "data/f", false, "data/f is not written in place: it cannot be read, to keep what it holds",
         Route::none, {}},
        {"no file in a read-only folder", [] { chmod("data", 0555); }, true, false, "data/f", false,
         "cannot create a file in data: Permission denied", Route::none, {}},
        {"no folder", [] { fs::remove("data"); }, true, false, "data/f", false,
         "cannot create a file in data: No such file or directory", Route::none, {}},
        {"a folder in the file's place", [] { fs::create_directory("data/f"); }, true, false, "data/f", false,
         "data/f is not a regular file", Route::none, {}},
        {"a closed folder", [] { chmod("data", 0); }, true, false, "data/f", false,
         "data/f cannot be reached: Permission denied", Route::none, {}},
    };
}

// The folder's path with links resolved, as the kernel names files in it.
std::string realFolder(const std::string& path) {
    char real[PATH_MAX];
    // If realpath fails, the path is returned as given; PATH_MAX bounds what realpath may write
    // into the buffer.
    return realpath(path.c_str(), real) ? real : path;
}

std::string describe(const FileState& s) {
    // Comparing one string shows uid, gid and mode together when they differ; std::to_string
    // prints the mode in decimal, e.g. 0640 as 416.
    return "uid " + std::to_string(s.uid) + " gid " + std::to_string(s.gid) + " mode " + std::to_string(s.mode);
}

class ReplaceFileContent : public UserFolderTest<ReplaceCase> {};

TEST_P(ReplaceFileContent, KeepsLinksOwnersAndModesAndRefusesProtectedFiles) {
    const ReplaceCase& c = GetParam();
    if (c.needsRoot) {
        // Cases that chown files to root or to other users cannot be arranged without an effective
        // uid of 0.
        ASSERT_EQ(geteuid(), 0u) << kArrangingTakesRoot;
    }
    // umask can only be read by setting it, so 022 is set for a moment and the old mask put
    // straight back; it is used below to predict a new file's mode.
    mode_t mask = umask(022);
    umask(mask);
    c.arrange();
    // Taken after arranging and through any links, so it describes the real file, not the name
    // data/f.
    const FileState before = stateOf(c.real);
    const bool wasLink = stateOf("data/f").link;

    // Success gives "written" followed by the error text, so a save that succeeds must also leave
    // error empty for the report to match; a failure gives "failed: " and the reason.
    auto save = [] {
        std::string error;
        bool ok = ofReplaceFileContent("data/f", kNew, &error);
        return (ok ? "written" : "failed: ") + error;
    };
    std::string report = c.asUser ? runAsOrdinaryUser(save) : save();
    // Cases that set data/ to 0555 or 0 are opened again so the checks below can read; where data/
    // was removed, this chmod simply fails.
    chmod("data", 0755);  // let root look again where a case closed it

    std::string error = c.error;
    // Only a leading "{folder}" is replaced, and 8 is its length; e.g. "{folder}/elsewhere/real is
    // not writable" becomes the resolved scratch path followed by "/elsewhere/real is not
    // writable".
    if (error.find("{folder}") == 0) error.replace(0, 8, realFolder(folder.path));
    EXPECT_EQ(report, c.written ? "written" : "failed: " + error);
    const FileState after = stateOf(c.real);
    // The save must neither turn the link into a file nor a file into a link.
    EXPECT_EQ(stateOf("data/f").link, wasLink);
    if (c.written) {
        EXPECT_EQ(readBytes(c.real), kNew);
        for (const std::string& other : c.otherNames) {
            EXPECT_EQ(readBytes(other), kNew) << other;
            // Same inode as the real file after the save, so the other names are still hard links
            // to it and were not left behind on an old copy.
            EXPECT_EQ(stateOf(other).inode, after.inode) << other;
        }
    } else if (before.exists && !fs::is_directory(c.real)) {
        EXPECT_EQ(readBytes(c.real), kOld);
    } else {
        // A failed save where nothing existed, such as a link into a closed folder, must not
        // create the target.
        EXPECT_EQ(stateOf(c.real).exists, before.exists) << "a failed save created " << c.real;
    }
    if (before.exists) {
        // Owner, group and mode are kept whichever route the save took, e.g. root's 0666 file
        // saved by the user stays uid 0, gid 0, mode 0666.
        EXPECT_EQ(describe(after), describe(before));
        if (c.route != Route::none) {
            EXPECT_EQ(after.inode == before.inode, c.route == Route::inPlace);
        }
    } else if (c.written) {
        // A newly created file belongs to whoever saved it and gets 0666 minus the umask, e.g.
        // 0644 under umask 022.
        EXPECT_EQ(after.uid, c.asUser ? ordinaryUser() : geteuid());
        EXPECT_EQ(after.mode, 0666 & ~mask);
    }
    // Whether the save succeeded or failed, no temporary may stay in either folder.
    EXPECT_EQ(temporaries("data"), std::vector<std::string>{});
    EXPECT_EQ(temporaries("elsewhere"), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Files, ReplaceFileContent, ::testing::ValuesIn(replaceCases()), ByCaseName());

// An in-place write touches nothing before the first byte that changes, cuts
// the file to the new length, and can be repeated.
TEST(ReplaceFileContent, InPlaceWritesAnyNewLength) {
    ScratchFolder folder;
    ASSERT_FALSE(folder.path.empty());
    writeBytes("data/f", kOld);
    // The second hard link forces every save to be in place, so each content must land in the same
    // inode.
    fs::create_hard_link("data/f", "data/g");
    const ino_t inode = stateOf("data/f").inode;
    // The lengths go up, down, to zero, to one byte and to double; the last, "<A", is a prefix of
    // the double-length content before it, so that write changes no byte and only cuts the file
    // shorter.
    for (const std::string& content : {kNew, kOld, std::string(), std::string("x"), kNew + kNew, std::string("<A")}) {
        std::string error;
        ASSERT_TRUE(ofReplaceFileContent("data/f", content, &error)) << error;
        EXPECT_EQ(readBytes("data/g"), content);
        EXPECT_EQ(stateOf("data/f").inode, inode);
    }
}

// A write in place that fails halfway puts back what it overwrote: both when
// it only appended and when it changed bytes the old file had.
struct FailingWrite {
    const char* name;
    std::string content;
};

// 3001 bytes, under the 4096-byte limit set below, while each failing content is 8000 or more
// bytes, so every write crosses the limit partway.
const std::string kOldLine = std::string(3000, 'a') + "\n";

class ReplaceFileContentFailing : public ::testing::TestWithParam<FailingWrite> {};

TEST_P(ReplaceFileContentFailing, AnInPlaceWriteThatFailsPutsTheOldBytesBack) {
    ScratchFolder folder;
    ASSERT_FALSE(folder.path.empty());
    writeBytes("data/f", kOldLine);
    fs::create_hard_link("data/f", "data/g");
    std::string error;
    bool ok = true;
    {
        // The block scopes the limit to the save alone, so the checks after it run without the
        // limit.
        FileSizeLimit limit(4096);
        ok = ofReplaceFileContent("data/f", GetParam().content, &error);
    }
    EXPECT_FALSE(ok);
    EXPECT_EQ(error, "cannot write data/f: File too large");
    // Read through the other hard link, which sees the same inode the failed in-place write
    // touched.
    EXPECT_EQ(readBytes("data/g"), kOldLine);
}

INSTANTIATE_TEST_SUITE_P(Writes, ReplaceFileContentFailing,
                         ::testing::Values(FailingWrite{"appending", kOldLine + std::string(5000, 'b')},
                                           FailingWrite{"changing from the start", std::string(8000, 'c')},
                                           FailingWrite{"changing in the middle",
                                                        std::string(1000, 'a') + std::string(7000, 'd')}),
                         ByCaseName());

// A save through a link to nothing makes the file the link names; a save
// that then fails takes it away again, so the link names nothing, as before.
TEST(ReplaceFileContentFailingThroughALinkToNothing, LeavesTheLinkNamingNothing) {
    ScratchFolder folder;
    ASSERT_FALSE(folder.path.empty());
    // The link's target folder exists but the target does not, so the save has to create
    // elsewhere/target.xml through the link.
    fs::create_directory("elsewhere");
    fs::create_symlink("../elsewhere/target.xml", "data/f");
    std::string error;
    bool ok = true;
    {
        FileSizeLimit limit(4096);
        ok = ofReplaceFileContent("data/f", std::string(8000, 'c'), &error);
    }
    EXPECT_FALSE(ok);
    EXPECT_NE(error.find("File too large"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_symlink("data/f"));
    EXPECT_FALSE(fs::exists("elsewhere/target.xml"));
    // Not even a temporary may remain in the target's folder after the failure.
    EXPECT_TRUE(namesIn("elsewhere").empty());
    // Once the limit is gone, the same save makes the file.
    EXPECT_TRUE(ofReplaceFileContent("data/f", "x", &error)) << error;
    // The link is followed to create its target, which holds exactly the new content.
    EXPECT_EQ(readBytes("elsewhere/target.xml"), "x");
}

}  // namespace

// The record of a file's bytes is SHA-256 (a known answer), and tells two
// contents of one length apart.
TEST(FileBytes, SizeAndSha256OfTheBytes) {
    ofFileBytes abc = ofFileBytesOf("abc");
    EXPECT_TRUE(abc.known);
    EXPECT_EQ(abc.size, 3u);
    static const unsigned char kSha256OfAbc[] = {0xba, 0x78, 0x16, 0xbf, 0x8f, 0x01, 0xcf, 0xea, 0x41, 0x41, 0x40,
                                                 0xde, 0x5d, 0xae, 0x22, 0x23, 0xb0, 0x03, 0x61, 0xa3, 0x96, 0x17,
                                                 0x7a, 0x9c, 0xb4, 0x10, 0xff, 0x61, 0xf2, 0x00, 0x15, 0xad};
    // The string is built with an explicit length, so every byte of the digest is kept, any zero
    // byte included.
    EXPECT_EQ(abc.sha256, std::string(reinterpret_cast<const char*>(kSha256OfAbc), sizeof kSha256OfAbc));
    // "abd" has the same length as "abc", so only the hash can tell these two records apart.
    EXPECT_FALSE(ofFileBytesOf("abd") == abc);
    EXPECT_TRUE(ofFileBytesOf("abc") == abc);
}

// Whether a file's bytes are what a record says: by their hash, or (a record
// of content as written) by the content's own first bytes.
struct HoldsCase {
    const char* name;
    ofFileBytes record;
    // bytes are what the file holds now; content is what the caller means to save.
    std::string bytes, content;
    bool holds;
};

class FileHolds : public ::testing::TestWithParam<HoldsCase> {};

TEST_P(FileHolds, ByTheHashOrByTheContentsFirstBytes) {
    const HoldsCase& c = GetParam();
    EXPECT_EQ(ofFileHolds(c.record, c.bytes, c.content), c.holds);
}

INSTANTIATE_TEST_SUITE_P(Records, FileHolds,
                         ::testing::Values(HoldsCase{"hashed, the same bytes", ofFileBytesOf("abc"), "abc", "xyz", true},
                                           HoldsCase{"hashed, other bytes", ofFileBytesOf("abc"), "abd", "abd", false},
                                           HoldsCase{"as written, the content's start", ofFileBytesAsContent("abc"),
                                                     "abc", "abcdef", true},
                                           HoldsCase{"as written, a byte changed", ofFileBytesAsContent("abc"),
                                                     "abd", "abcdef", false},
                                           HoldsCase{"as written, shorter", ofFileBytesAsContent("abc"), "ab",
                                                     "abcdef", false},
                                           HoldsCase{"as written, longer", ofFileBytesAsContent("abc"), "abcd",
                                                     "abcdef", false},
                                           HoldsCase{"as written, the content now shorter", ofFileBytesAsContent("abc"),
                                                     "abc", "ab", false},
                                           HoldsCase{"not known", ofFileBytes(), "", "", false}),
                         ByCaseName());

namespace {

// What is not a regular file is left exactly as it is, directly at the name
// or at the end of a link, and the save says so: root's save too, which
// could replace a device.
struct NodeCase {
    const char* name;
    std::function<std::string()> make;  // makes the node, gives its path
    bool throughLink;
};

// Each maker returns an empty path on failure, so the test can assert and print errno.
std::string madeFifo() { return mkfifo("elsewhere/node", 0644) == 0 ? "elsewhere/node" : ""; }
std::string madeFolder() { return mkdir("elsewhere/node", 0755) == 0 ? "elsewhere/node" : ""; }
std::string madeSocket() {
    // Binding a Unix socket to a path creates a socket file there; closing the descriptor leaves
    // that file in place.
    int s = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un at{};
    at.sun_family = AF_UNIX;
    std::snprintf(at.sun_path, sizeof at.sun_path, "elsewhere/node");
    bool ok = s >= 0 && bind(s, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0;
    if (s >= 0) close(s);
    return ok ? "elsewhere/node" : "";
}
// Making a device node generally needs root.
std::string madeBlockDevice() { return mknod("elsewhere/node", S_IFBLK | 0600, makedev(7, 0)) == 0 ? "elsewhere/node" : ""; }
// The null device already exists and is not made; the test either links to it or makes its own
// character device at data/f.
std::string theNullDevice() { return "/dev/null"; }

std::vector<NodeCase> nodeCases() {
    std::vector<NodeCase> cases;
    const std::pair<const char*, std::function<std::string()>> kinds[] = {
        {"a FIFO", madeFifo},   {"a socket", madeSocket},        {"a character device", theNullDevice},
        {"a folder", madeFolder}, {"a block device", madeBlockDevice},
    };
    // Each kind appears twice, directly at data/f and through a link, giving ten cases.
    for (const auto& k : kinds) {
        cases.push_back({k.first, k.second, false});
        cases.push_back({k.first, k.second, true});
    }
    return cases;
}

struct NodeCaseName {
    std::string operator()(const ::testing::TestParamInfo<NodeCase>& info) const {
        // Appending " through a link" keeps the test names of the paired cases distinct.
        return caseName(std::string(info.param.name) + (info.param.throughLink ? " through a link" : ""));
    }
};

// Device and inode identify the node, mode includes its type, and rdev its device numbers; sizes
// and times are not compared.
struct NodeState {
    dev_t dev;
    ino_t ino;
    mode_t mode;
    dev_t rdev;
    bool operator==(const NodeState& o) const {
        return dev == o.dev && ino == o.ino && mode == o.mode && rdev == o.rdev;
    }
};

NodeState nodeState(const std::string& path) {
    struct stat st {};
    // lstat does not follow links, and on failure st stays zeroed, so a vanished node compares
    // unequal to the one recorded before.
    lstat(path.c_str(), &st);
    return {st.st_dev, st.st_ino, st.st_mode, st.st_rdev};
}

class NotARegularFile : public ::testing::TestWithParam<NodeCase> {
protected:
    ScratchFolder folder;
};

TEST_P(NotARegularFile, IsLeftAsItIsAndTheSaveSaysSo) {
    const NodeCase& c = GetParam();
    ASSERT_FALSE(folder.path.empty());
    ASSERT_EQ(mkdir("elsewhere", 0755), 0);
    std::string node = c.make();
    ASSERT_FALSE(node.empty()) << std::strerror(errno);
    const bool device = node == "/dev/null";
    // /dev/null cannot be renamed into data/, so a new character device is made at data/f instead.
    if (!c.throughLink && device) {
        ASSERT_EQ(mknod("data/f", S_IFCHR | 0666, makedev(1, 3)), 0) << "making a device takes root";
        node = "data/f";
    } else if (!c.throughLink) {
        ASSERT_EQ(rename(node.c_str(), "data/f"), 0);
        node = "data/f";
    } else {
        // A link to the device keeps its absolute path; other nodes are reached from data/ through
        // "../elsewhere/node".
        ASSERT_EQ(symlink(device ? node.c_str() : ("../" + node).c_str(), "data/f"), 0);
    }
    const NodeState before = nodeState(node);

    std::string error;
    EXPECT_FALSE(ofReplaceFileContent("data/f", kNew, &error));
    EXPECT_EQ(error, "data/f is not a regular file");
    EXPECT_TRUE(nodeState(node) == before) << node << " was changed";
    // Only data/f remains, so the save left no temporary behind.
    EXPECT_EQ(namesIn("data"), std::vector<std::string>{"f"});
    EXPECT_EQ(fs::is_symlink("data/f"), c.throughLink);
}

INSTANTIATE_TEST_SUITE_P(Nodes, NotARegularFile, ::testing::ValuesIn(nodeCases()), NodeCaseName());

// Leftovers of an earlier save (a save killed between naming its new file
// and renaming it, or one where the file system has no unnamed files) are
// removed by the next save: only regular files of this user with one link,
// named as the save names them.
struct LeftoverCase {
    const char* name;
    std::function<void()> arrange;  // makes data/<entry>
    const char* entry;
    bool removed;
};

// Of these entries only the first is removed: a regular file of this user with one link and named
// as this file's temporaries are named.
const LeftoverCase kLeftovers[] = {
    {"this user's leftover", [] { writeBytes("data/f.tmp-Ab12Cd", "x"); }, "f.tmp-Ab12Cd", true},
    {"another user's file of that name",
     [] { writeOwnedFile("data/f.tmp-Ab12Cd", "x", 0644, ordinaryUser(), ordinaryGroup()); }, "f.tmp-Ab12Cd",
     false},
    {"a file of that name with a second name",
     [] { writeBytes("data/f.tmp-Ab12Cd", "x"), link("data/f.tmp-Ab12Cd", "second"); }, "f.tmp-Ab12Cd", false},
    {"a folder of that name", [] { mkdir("data/f.tmp-Ab12Cd", 0755); }, "f.tmp-Ab12Cd", false},
    {"a link of that name", [] { symlink("f", "data/f.tmp-Ab12Cd"); }, "f.tmp-Ab12Cd", false},
    {"another file's leftover", [] { writeBytes("data/g.tmp-Ab12Cd", "x"); }, "g.tmp-Ab12Cd", false},
    {"a name one letter short", [] { writeBytes("data/f.tmp-Ab12C", "x"); }, "f.tmp-Ab12C", false},
    {"a copy kept before a rewrite", [] { writeBytes("data/f.backup-1", "x"); }, "f.backup-1", false},
};

class Leftovers : public ::testing::TestWithParam<LeftoverCase> {
protected:
    ScratchFolder folder;
};

TEST_P(Leftovers, TheNextSaveRemovesOnlyItsOwn) {
    const LeftoverCase& c = GetParam();
    ASSERT_FALSE(folder.path.empty());
    ASSERT_TRUE(writeBytes("data/f", kOld));
    c.arrange();
    std::string error;
    ASSERT_TRUE(ofReplaceFileContent("data/f", kNew, &error)) << error;
    EXPECT_EQ(readBytes("data/f"), kNew);
    struct stat st;
    // lstat, so a link entry is checked itself and not its target f.
    EXPECT_EQ(lstat(("data/" + std::string(c.entry)).c_str(), &st) != 0, c.removed);
}

INSTANTIATE_TEST_SUITE_P(Names, Leftovers, ::testing::ValuesIn(kLeftovers), ByCaseName());

}  // namespace

namespace {

// The editor's "S" onto such a node, made after start-up: the save says why
// it failed and does not say it saved.
struct EditorNodeCase {
    const char* name;
    std::function<void()> make;  // makes data/SavedShapes.xml
    std::function<bool()> stillThere;
};

const EditorNodeCase kEditorNodes[] = {
    {"a FIFO", [] { mkfifo("data/SavedShapes.xml", 0644); }, [] { return fs::is_fifo("data/SavedShapes.xml"); }},
    {"a link to the null device", [] { fs::create_symlink("/dev/null", "data/SavedShapes.xml"); },
     [] { return fs::is_symlink("data/SavedShapes.xml") && fs::is_character_file("/dev/null"); }},
    {"a folder", [] { fs::create_directory("data/SavedShapes.xml"); },
     [] { return fs::is_directory("data/SavedShapes.xml") && fs::is_empty("data/SavedShapes.xml"); }},
};

class EditorSaveOntoANode : public HeadlessInFolderTest, public ::testing::WithParamInterface<EditorNodeCase> {};

TEST_P(EditorSaveOntoANode, FailsSayingWhyAndNeverSaysSaved) {
    // The app starts first and the node is made afterwards, so start-up has not seen it.
    auto* app = start(new testApp);
    GetParam().make();
    // The app's output is captured, so the test checks that the failure and its reason are printed
    // and that no success is printed.
    const std::string out = stdoutOf([&] { app->saveAnimation(); });
    EXPECT_EQ(out, "Could not save data/SavedShapes.xml (data/SavedShapes.xml is not a regular file)\n");
    EXPECT_TRUE(GetParam().stillThere());
    // The failed save left no temporary next to the file.
    EXPECT_EQ(namesIn("data"), std::vector<std::string>{"SavedShapes.xml"});
}

INSTANTIATE_TEST_SUITE_P(Nodes, EditorSaveOntoANode, ::testing::ValuesIn(kEditorNodes), ByCaseName());

}  // namespace
