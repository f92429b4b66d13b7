// Saving survives the process being killed at any moment: a child saves a
// large document over and over through the editor's own save path and is
// killed with SIGKILL at random moments; after every kill the file must parse
// and hold the old records unchanged followed only by complete new ones.

#include "headless_fixture.h"
#include "param_name.h"
#include "support/file_bytes.h"
#include "support/stdout_capture.h"
#include "ofFileUtils.h"
#include "support/record_layouts.h"
#include "testApp.h"

#include <tinyxml.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <functional>
#include <random>
#include <signal.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const char* kFile = "data/SavedShapes.xml";
// Rounds of each test: one save killed in each.
constexpr int kKills = 120;

std::string fixed(float v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%f", static_cast<double>(v));
    return buf;
}

const char* textOf(const TiXmlElement* e) {
    const TiXmlNode* first = e ? e->FirstChild() : nullptr;
    return first && first->ToText() ? first->Value() : nullptr;
}

// Empty when the record is a complete Animation holding exactly these key frames.
std::string recordFault(const TiXmlElement* rec, const std::vector<ofxPoint2f>& start,
                        const std::vector<ofxPoint2f>& end) {
    if (std::string(rec->Value()) != "Animation") return std::string("top-level <") + rec->Value() + ">";
    const TiXmlElement* meta = rec->FirstChildElement("Meta");
    if (!meta || !textOf(meta->FirstChildElement("Date")) || !textOf(meta->FirstChildElement("Time")))
        return "Meta without Date or Time";
    const TiXmlElement* points = rec->FirstChildElement("Points");
    const std::vector<ofxPoint2f>* frames[2] = {&start, &end};
    for (int f = 0; f < 2; ++f, points = points ? points->NextSiblingElement("Points") : nullptr) {
        if (!points) return "Points " + std::to_string(f) + " missing";
        size_t i = 0;
        for (const TiXmlElement* p = points->FirstChildElement("Point"); p; p = p->NextSiblingElement("Point"), ++i) {
            if (i >= frames[f]->size()) return "extra Point";
            const char* x = textOf(p->FirstChildElement("x"));
            const char* y = textOf(p->FirstChildElement("y"));
            if (!x || !y) return "Point " + std::to_string(i) + " without x or y";
            if (x != fixed((*frames[f])[i].x) || y != fixed((*frames[f])[i].y))
                return "Point " + std::to_string(i) + " holds other values";
        }
        if (i != frames[f]->size()) return "Points " + std::to_string(f) + " cut short";
    }
    return "";
}

// Everything in data/ but the document itself: what an unfinished write leaves.
std::vector<std::string> strays() {
    std::vector<std::string> names = namesIn("data");
    names.erase(std::remove(names.begin(), names.end(), "SavedShapes.xml"), names.end());
    return names;
}

size_t strayCount() { return strays().size(); }

// Sets both key frames to n distinct points each.
void largeOutline(testApp* app, int n) {
    app->startShape.clear();
    app->endShape.clear();
    for (int i = 0; i < n; ++i) {
        app->startShape.push_back(ofxPoint2f(0.125f * i - 3.5f, 1.0f / (i + 3)));
        app->endShape.push_back(ofxPoint2f(-0.3f * i, 2.75f - 0.01f * i * i));
    }
}

// Sixteen saves, and the file they leave.
std::string seedRecords(testApp* app, double* saveMillis) {
    QuietStdout quiet;
    for (int i = 0; i < 15; ++i) app->saveAnimation();
    auto t0 = std::chrono::steady_clock::now();
    app->saveAnimation();
    *saveMillis = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    return readBytes(kFile);
}

off_t sizeOf(const char* path) {
    struct stat st;
    return stat(path, &st) == 0 ? st.st_size : -1;
}

// Whether the process holds a file in data/ that has no name yet: a new
// file being written (O_TMPFILE), or a named one that is gone.
bool holdsUnnamedFileInData(pid_t pid) {
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd)) return false;
    const std::string data = std::string(cwd) + "/data/";
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    for (const std::string& fd : namesIn(fds)) {
        char to[PATH_MAX];
        ssize_t n = readlink((fds + "/" + fd).c_str(), to, sizeof to - 1);
        if (n <= 0) continue;
        std::string target(to, static_cast<size_t>(n));
        if (target.compare(0, data.size(), data) == 0 && target.find(" (deleted)") != std::string::npos) return true;
    }
    return false;
}

// Forks a child that calls save over and over and kills it with SIGKILL: on
// even rounds after a random delay within a few saves, on odd rounds the
// moment writeBegun(child) sees a write under way. Calls check with the file
// as the kill left it, then puts seed back for the next round.
void killSavesRepeatedly(const std::function<void()>& save, const std::string& seed, double saveMillis,
                         const std::function<bool(pid_t)>& writeBegun,
                         const std::function<void(int round, const std::string& now)>& check) {
    std::mt19937 rng(0x5EED);
    const int spanMicros = static_cast<int>(saveMillis * 3000.0) + 200;
    std::uniform_int_distribution<int> delay(0, spanMicros);
    for (int round = 0; round < kKills; ++round) {
        std::fflush(nullptr);
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            QuietStdout quiet;  // until the kill
            // The first save in a fresh copy of the process is slow (every
            // page it touches gets copied); the kills time the later ones.
            save();
            char go = 1;
            if (write(ready[1], &go, 1) != 1) _exit(2);
            for (;;) save();
        }
        close(ready[1]);
        char go = 0;
        ASSERT_EQ(read(ready[0], &go, 1), 1);
        close(ready[0]);
        if (round % 2 == 0) {
            usleep(static_cast<useconds_t>(delay(rng)));
        } else {
            auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (!writeBegun(child) && std::chrono::steady_clock::now() < giveUp) {
            }
        }
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the saver ended on its own";

        check(round, readBytes(kFile));
        if (::testing::Test::HasFatalFailure()) return;

        // The next round starts from the same file again (the same file:
        // truncated and rewritten, so that other names of it stay).
        writeBytes(kFile, seed);
    }
}

// After a kill during saves in place: the file is still the one it was,
// nothing else stands in data/, the earlier bytes are there byte for byte
// and the save before the kill added to them.
void expectWrittenInPlace(int round, const std::string& now, const std::string& seed, ino_t inode) {
    struct stat st;
    ASSERT_EQ(stat(kFile, &st), 0);
    ASSERT_EQ(st.st_ino, inode) << "round " << round << ": the file was replaced, not written in place";
    ASSERT_EQ(strays(), std::vector<std::string>{}) << "round " << round;
    ASSERT_EQ(now.compare(0, seed.size(), seed), 0) << "round " << round << ": earlier bytes changed";
    ASSERT_GT(now.size(), seed.size()) << "round " << round << ": the save before the kill is missing";
}

// After the earlier bytes only copies of record, the last perhaps cut short.
void expectOnlyRecordsAfter(int round, const std::string& now, size_t from, const std::string& record) {
    for (size_t at = from; at < now.size(); at += record.size()) {
        ASSERT_EQ(now.compare(at, record.size(), record, 0, now.size() - at), 0)
            << "round " << round << ": bytes that belong to no record at " << at;
    }
}

class CrashSafetyTest : public HeadlessInFolderTest {};

TEST_F(CrashSafetyTest, KilledSavesLeaveEveryEarlierRecordAndOnlyWholeNewOnes) {
    auto* app = start(new testApp);

    // A large outline: 20 segments, distinct coordinates in both key frames.
    largeOutline(app, 61);
    const std::vector<ofxPoint2f> start = app->startShape, end = app->endShape;

    double saveMillis = 0;
    const std::string seed = seedRecords(app, &saveMillis);
    TiXmlDocument seedDoc;
    seedDoc.Parse(seed.c_str());
    ASSERT_FALSE(seedDoc.Error()) << seedDoc.ErrorDesc();
    int seedRecords = 0;
    for (const TiXmlElement* r = seedDoc.FirstChildElement(); r; r = r->NextSiblingElement()) ++seedRecords;
    ASSERT_EQ(seedRecords, 16);

    // Half the kills come at a random moment within the next few saves, half
    // the moment a save has started its write (the saver holds its new file,
    // which has no name yet), which is where a plain overwrite would lose the
    // file.
    int killsMidWrite = 0, leftNamed = 0;
    killSavesRepeatedly(
        [app] { app->saveAnimation(); }, seed, saveMillis,
        [&](pid_t child) {
            bool begun = holdsUnnamedFileInData(child) || strayCount() > 0;
            killsMidWrite += begun;
            return begun;
        },
        [&](int round, const std::string& now) {
            ASSERT_EQ(now.compare(0, seed.size(), seed), 0) << "round " << round << ": earlier records changed";
            TiXmlDocument doc;
            doc.Parse(now.c_str());
            ASSERT_FALSE(doc.Error()) << "round " << round << ": " << doc.ErrorDesc();
            int records = 0;
            for (const TiXmlElement* r = doc.FirstChildElement(); r; r = r->NextSiblingElement(), ++records) {
                std::string fault = recordFault(r, start, end);
                ASSERT_EQ(fault, "") << "round " << round << ", record " << records;
            }
            ASSERT_GE(records, seedRecords);
            ASSERT_GT(records, seedRecords) << "the save before the kill is missing";
            // A kill between naming the new file and renaming it leaves that
            // name; the next save removes it.
            leftNamed += strayCount() > 0;
            std::string error;
            ASSERT_TRUE(ofReplaceFileContent(kFile, seed, &error)) << error;
            ASSERT_EQ(strays(), std::vector<std::string>{}) << "round " << round << ": left after the next save";
        });
    std::printf("%d kills, %d inside a write, %d leaving a named new file (one save: %.2f ms)\n", kKills,
                killsMidWrite, leftNamed, saveMillis);
    // The kills really hit the write.
    EXPECT_GT(killsMidWrite, 0);
}

// A file with a second hard link is written in place. A kill can cut such a
// write short (no file system offers more than one page at a time without a
// rename), but the write begins after the records the file already holds,
// so those stay byte for byte, and all it can leave after them is the
// beginning of the new record. The next start then reports the file and the
// first save keeps it aside whole, as any file that cannot be read.
TEST_F(CrashSafetyTest, KilledInPlaceSavesLeaveEveryEarlierRecord) {
    auto* app = start(new testApp);
    // Large records, so that writing one takes long enough to be cut.
    largeOutline(app, 1001);

    double saveMillis = 0;
    const std::string seed = seedRecords(app, &saveMillis);
    const std::string record = seed.substr(0, seed.size() / 16);  // all sixteen alike: one clock reading
    ASSERT_EQ(seed, [&] {
        std::string s;
        for (int i = 0; i < 16; ++i) s += record;
        return s;
    }());
    ASSERT_EQ(link(kFile, "second-name.xml"), 0);  // outside data/, where nothing else may appear
    struct stat named;
    ASSERT_EQ(stat(kFile, &named), 0);

    int cutOff = 0;
    std::string aCutOffFile;
    const off_t seedSize = static_cast<off_t>(seed.size());
    killSavesRepeatedly(
        [app] { app->saveAnimation(); }, seed, saveMillis,
        [&](pid_t) {
            off_t size = sizeOf(kFile);
            return size > seedSize + static_cast<off_t>(record.size());  // the child's second save is writing
        },
        [&](int round, const std::string& now) {
            expectWrittenInPlace(round, now, seed, named.st_ino);
            if (::testing::Test::HasFatalFailure()) return;
            expectOnlyRecordsAfter(round, now, seed.size(), record);
            if (::testing::Test::HasFatalFailure()) return;
            if ((now.size() - seed.size()) % record.size() != 0) {
                ++cutOff;
                aCutOffFile = now;
            }
        });
    std::printf("%d kills, %d inside an in-place write (one save: %.2f ms)\n", kKills, cutOff, saveMillis);
    EXPECT_GT(cutOff, 0) << "no kill hit the write";

    // A file a kill cut short is reported at the next start and kept whole.
    if (!aCutOffFile.empty()) {
        writeBytes(kFile, aCutOffFile);
        ofxXmlSettings next;
        const std::string out = stdoutOf([&] {
            EXPECT_FALSE(next.loadFile("SavedShapes.xml"));
            next.addTag("Animation");
            EXPECT_TRUE(next.saveFile("SavedShapes.xml"));
        });
        EXPECT_NE(out.find("kept as data/SavedShapes.xml.unreadable-1"), std::string::npos) << out;
        EXPECT_EQ(readBytes("data/SavedShapes.xml.unreadable-1"), aCutOffFile);
    }
}

// The kit's in-place append, killed, on files laid out as other programs
// write them: the earlier bytes stay byte for byte (line ends, declaration,
// indentation), and after them stand only the new records, the last perhaps
// cut short. A file with a second name is written in place.
class KilledAppends : public ::testing::TestWithParam<RecordLayout> {
protected:
    ScratchFolder folder;
};

// Saves of one more record each, as the editor makes them: the record of
// the file's bytes that the last save gave, and the document printed whole.
// Each copy of the function keeps its own document.
std::function<void()> appendingSaves(const std::string& printedSeed, const std::string& seed, const std::string& record) {
    ofFileAppend append;
    append.before = ofFileBytesOf(seed);
    return [content = printedSeed, append, record]() mutable {
        append.appendedFrom = content.size();
        content += record;
        ofFileBytes after;
        std::string error;
        if (!ofReplaceFileContent(kFile, content, &error, &append, &after)) _exit(4);
        append.before = after;
    };
}

TEST_P(KilledAppends, EveryEarlierByteSurvivesEveryKill) {
    ASSERT_FALSE(folder.path.empty());
    const RecordLayout& l = GetParam();
    constexpr int kPoints = 200;
    const std::string seed = layoutFile(l, 0, 16, kPoints);
    const std::string record = printedFile(l, 16, 1, kPoints);
    ASSERT_TRUE(writeBytes(kFile, seed));
    ASSERT_EQ(link(kFile, "second-name.xml"), 0);  // outside data/, where nothing else may appear
    struct stat named;
    ASSERT_EQ(stat(kFile, &named), 0);

    const std::function<void()> save = appendingSaves(printedFile(l, 0, 16, kPoints), seed, record);
    std::function<void()> probe = save;  // a copy: save itself starts afresh in every child
    auto t0 = std::chrono::steady_clock::now();
    probe();
    const double saveMillis = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    ASSERT_EQ(readBytes(kFile), seed + record);
    ASSERT_TRUE(writeBytes(kFile, seed));

    int cutOff = 0;
    const off_t seedSize = static_cast<off_t>(seed.size());
    killSavesRepeatedly(
        save, seed, saveMillis,
        [&](pid_t) { return sizeOf(kFile) > seedSize + static_cast<off_t>(record.size()); },
        [&](int round, const std::string& now) {
            expectWrittenInPlace(round, now, seed, named.st_ino);
            if (::testing::Test::HasFatalFailure()) return;
            expectOnlyRecordsAfter(round, now, seed.size(), record);
            if (::testing::Test::HasFatalFailure()) return;
            cutOff += (now.size() - seed.size()) % record.size() != 0;
        });
    std::printf("%d kills, %d inside an append (one save: %.2f ms)\n", kKills, cutOff, saveMillis);
    EXPECT_GT(cutOff, 0) << "no kill hit the write";
}

INSTANTIATE_TEST_SUITE_P(Layouts, KilledAppends, ::testing::ValuesIn(recordLayouts()), ByCaseName());

// The editor's own saves, killed, on a file laid out as other programs write
// it and given a second name: the editor read the file at start-up, so its
// save goes in place and only appends after the file's last byte. Every
// earlier byte stays (line ends, declaration, indentation) through every
// kill, and no copy or temporary file appears.
class KilledEditorAppends : public HeadlessInFolderTest, public ::testing::WithParamInterface<RecordLayout> {};

// One save timed in a child, so that the app's record of the file stays what
// start-up read: its time, and the size of the record it appends.
void timeOneSave(testApp* app, double& saveMillis, off_t& recordSize) {
    int timing[2];
    ASSERT_EQ(pipe(timing), 0);
    const off_t seedSize = sizeOf(kFile);
    std::fflush(nullptr);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        QuietStdout quiet;
        auto t0 = std::chrono::steady_clock::now();
        app->saveAnimation();
        double took[2] = {std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count(),
                          static_cast<double>(sizeOf(kFile) - seedSize)};
        _exit(write(timing[1], took, sizeof took) == sizeof took ? 0 : 3);
    }
    close(timing[1]);
    double took[2] = {0, 0};
    ASSERT_EQ(read(timing[0], took, sizeof took), static_cast<ssize_t>(sizeof took));
    close(timing[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    saveMillis = took[0];
    recordSize = static_cast<off_t>(took[1]);
}

TEST_P(KilledEditorAppends, EveryEarlierByteSurvivesEveryKill) {
    const RecordLayout& l = GetParam();
    const std::string seed = layoutFile(l, 0, 16, 200);
    ASSERT_TRUE(writeBytes(kFile, seed));
    ASSERT_EQ(link(kFile, "second-name.xml"), 0);  // outside data/, where nothing else may appear
    struct stat named;
    ASSERT_EQ(stat(kFile, &named), 0);
    auto* app = start(new testApp);
    ASSERT_EQ(app->xml.getNumTags("Animation"), 16);
    largeOutline(app, 301);

    double saveMillis = 0;
    off_t recordSize = 0;
    timeOneSave(app, saveMillis, recordSize);
    ASSERT_GT(recordSize, 0) << "the timed save wrote nothing";
    ASSERT_EQ(readBytes(kFile).compare(0, seed.size(), seed), 0) << "the timed save changed earlier bytes";
    ASSERT_TRUE(writeBytes(kFile, seed));

    int cutOff = 0;
    const off_t seedSize = static_cast<off_t>(seed.size());
    killSavesRepeatedly(
        [app] { app->saveAnimation(); }, seed, saveMillis,
        [&](pid_t) { return sizeOf(kFile) > seedSize + recordSize; },
        [&](int round, const std::string& now) {
            expectWrittenInPlace(round, now, seed, named.st_ino);
            if (::testing::Test::HasFatalFailure()) return;
            ASSERT_EQ(now.compare(seed.size(), 12, "<Animation>\n"), 0)
                << "round " << round << ": what follows the earlier bytes is not the editor's record";
            cutOff += static_cast<off_t>(now.size() - seed.size()) % recordSize != 0;
        });
    std::printf("%d kills, %d inside an append (one save: %.2f ms)\n", kKills, cutOff, saveMillis);
    EXPECT_GT(cutOff, 0) << "no kill hit the write";
}

INSTANTIATE_TEST_SUITE_P(Layouts, KilledEditorAppends, ::testing::ValuesIn(recordLayouts()), ByCaseName());

// A rewrite in place that cannot append (the file does not hold what the
// save was told it holds), killed: at every moment either the file or the
// copy kept beside it holds one whole version, and a name taken before
// (someone's file.backup-1) stays as it was.
TEST(KilledRewrites, LeaveTheFileOrItsCopyWhole) {
    ScratchFolder folder;
    ASSERT_FALSE(folder.path.empty());
    const RecordLayout l = recordLayouts()[1];
    constexpr int kPoints = 200;
    const std::string seed = layoutFile(l, 0, 16, kPoints);
    const std::string a = printedFile(l, 0, 17, kPoints), b = printedFile(l, 1, 17, kPoints);
    const std::string someones = "<someone's />";
    ASSERT_TRUE(writeBytes(kFile, seed));
    ASSERT_TRUE(writeBytes("data/SavedShapes.xml.backup-1", someones));
    ASSERT_EQ(link(kFile, "second-name.xml"), 0);

    // Each save is told the file is empty: never so, so each rewrites.
    auto save = [&, n = 0]() mutable {
        ofFileAppend stale;
        stale.before = ofFileBytesOf("");
        if (!ofReplaceFileContent(kFile, ++n % 2 ? a : b, nullptr, &stale)) _exit(4);
    };
    int fromCopy = 0;
    killSavesRepeatedly(
        save, seed, 5.0, [](pid_t) { return namesIn("data").size() > 2; },
        [&](int round, const std::string& now) {
            ASSERT_EQ(readBytes("data/SavedShapes.xml.backup-1"), someones) << "round " << round;
            std::vector<std::string> copies = strays();
            copies.erase(std::remove(copies.begin(), copies.end(), "SavedShapes.xml.backup-1"), copies.end());
            ASSERT_LE(copies.size(), 1u) << "round " << round;
            auto whole = [&](const std::string& bytes) { return bytes == seed || bytes == a || bytes == b; };
            if (!whole(now)) {
                ASSERT_EQ(copies, std::vector<std::string>{"SavedShapes.xml.backup-2"}) << "round " << round;
                ASSERT_TRUE(whole(readBytes("data/" + copies[0]))) << "round " << round << ": neither is whole";
                ++fromCopy;
            }
            for (const std::string& c : copies) unlink(("data/" + c).c_str());
        });
    std::printf("%d kills, %d leaving the file cut and its copy whole\n", kKills, fromCopy);
    EXPECT_GT(fromCopy, 0) << "no kill hit the rewrite";
}

}  // namespace
