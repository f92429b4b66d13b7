// Saving survives the process being killed at any moment: a child saves a
// large document over and over through the editor's own save path and is
// killed with SIGKILL at random moments; after every kill the file must parse
// and hold the old records unchanged followed only by complete new ones.

#include "headless_fixture.h"
#include "scratch_env.h"
#include "testApp.h"

#include <tinyxml.h>

#include <chrono>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const char* kFile = "data/SavedShapes.xml";

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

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
    std::vector<std::string> names;
    DIR* d = opendir("data");
    if (!d) return names;
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name != "." && name != ".." && name != "SavedShapes.xml") names.push_back(name);
    }
    closedir(d);
    return names;
}

size_t strayCount() { return strays().size(); }

// Removes the strays; returns how many there were.
int removeStrays() {
    int n = 0;
    for (const std::string& name : strays()) n += unlink(("data/" + name).c_str()) == 0;
    return n;
}

class CrashSafetyTest : public HeadlessTest {};

TEST_F(CrashSafetyTest, KilledSavesLeaveEveryEarlierRecordAndOnlyWholeNewOnes) {
    ScratchFolder folder;
    ASSERT_FALSE(folder.path.empty());
    auto* app = start(new testApp);

    // A large outline: 20 segments, distinct coordinates in both key frames.
    app->startShape.clear();
    app->endShape.clear();
    for (int i = 0; i < 61; ++i) {
        app->startShape.push_back(ofxPoint2f(0.125f * i - 3.5f, 1.0f / (i + 3)));
        app->endShape.push_back(ofxPoint2f(-0.3f * i, 2.75f - 0.01f * i * i));
    }
    const std::vector<ofxPoint2f> start = app->startShape, end = app->endShape;

    std::string seed;
    double saveMillis = 0;
    {
        QuietStdout quiet;
        for (int i = 0; i < 15; ++i) app->saveAnimation();
        auto t0 = std::chrono::steady_clock::now();
        app->saveAnimation();
        saveMillis = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    seed = readFile(kFile);
    TiXmlDocument seedDoc;
    seedDoc.Parse(seed.c_str());
    ASSERT_FALSE(seedDoc.Error()) << seedDoc.ErrorDesc();
    int seedRecords = 0;
    for (const TiXmlElement* r = seedDoc.FirstChildElement(); r; r = r->NextSiblingElement()) ++seedRecords;
    ASSERT_EQ(seedRecords, 16);

    // Half the kills come at a random moment within the next few saves, half
    // the moment a save has started its write (its temporary file shows in
    // data/), which is where a plain overwrite would lose the file.
    std::mt19937 rng(0x5EED);
    const int spanMicros = static_cast<int>(saveMillis * 3000.0) + 200;
    std::uniform_int_distribution<int> delay(0, spanMicros);
    int killsMidWrite = 0;
    const int kills = 120;
    for (int round = 0; round < kills; ++round) {
        std::fflush(nullptr);
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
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
            while (strayCount() == 0 && std::chrono::steady_clock::now() < giveUp) {
            }
        }
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the saver ended on its own";

        std::string now = readFile(kFile);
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

        // The next round starts from the same file again.
        std::ofstream(kFile, std::ios::binary | std::ios::trunc) << seed;
    }
    std::printf("%d kills, %d inside a write (one save: %.2f ms)\n", kills, killsMidWrite, saveMillis);
    // The kills really hit the write.
    EXPECT_GT(killsMidWrite, 0);
}

}  // namespace
