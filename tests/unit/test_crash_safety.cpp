// Saving survives the process being killed at any moment: a child saves a
// large document over and over through the editor's own save path and is
// killed with SIGKILL at random moments; after every kill the file must parse
// and hold the old records unchanged followed only by complete new ones.

#include "headless_fixture.h"
#include "support/file_bytes.h"
#include "support/stdout_capture.h"
#include "testApp.h"

#include <tinyxml.h>

#include <algorithm>
#include <chrono>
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

// Removes the strays; returns how many there were.
int removeStrays() {
    int n = 0;
    for (const std::string& name : strays()) n += unlink(("data/" + name).c_str()) == 0;
    return n;
}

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

// Forks a child that saves through saveAnimation over and over and kills it
// with SIGKILL: on even rounds after a random delay within a few saves, on
// odd rounds the moment writeBegun() sees a write under way. Calls check with
// the file as the kill left it, then puts seed back for the next round.
void killSavesRepeatedly(testApp* app, const std::string& seed, double saveMillis, const std::function<bool()>& writeBegun,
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
            app->saveAnimation();
            char go = 1;
            if (write(ready[1], &go, 1) != 1) _exit(2);
            for (;;) app->saveAnimation();
        }
        close(ready[1]);
        char go = 0;
        ASSERT_EQ(read(ready[0], &go, 1), 1);
        close(ready[0]);
        if (round % 2 == 0) {
            usleep(static_cast<useconds_t>(delay(rng)));
        } else {
            auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (!writeBegun() && std::chrono::steady_clock::now() < giveUp) {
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
    // the moment a save has started its write (its temporary file shows in
    // data/), which is where a plain overwrite would lose the file.
    int killsMidWrite = 0;
    killSavesRepeatedly(
        app, seed, saveMillis, [] { return strayCount() > 0; },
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
            killsMidWrite += removeStrays() > 0;
        });
    std::printf("%d kills, %d inside a write (one save: %.2f ms)\n", kKills, killsMidWrite, saveMillis);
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
        app, seed, saveMillis,
        [&] {
            off_t size = sizeOf(kFile);
            return size > seedSize + static_cast<off_t>(record.size());  // the child's second save is writing
        },
        [&](int round, const std::string& now) {
            struct stat st;
            ASSERT_EQ(stat(kFile, &st), 0);
            ASSERT_EQ(st.st_ino, named.st_ino) << "round " << round << ": the file was replaced, not written in place";
            ASSERT_EQ(strayCount(), 0u) << "round " << round;
            ASSERT_EQ(now.compare(0, seed.size(), seed), 0) << "round " << round << ": earlier records changed";
            ASSERT_GT(now.size(), seed.size()) << "round " << round << ": the save before the kill is missing";
            // After them only new records, the last perhaps cut short.
            for (size_t at = seed.size(); at < now.size(); at += record.size()) {
                ASSERT_EQ(now.compare(at, record.size(), record, 0, now.size() - at), 0)
                    << "round " << round << ": bytes that belong to no record at " << at;
            }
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

}  // namespace
