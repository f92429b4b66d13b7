// Saving both key frames as an Animation record, a viewed key frame as a
// Shape record, and loading a record back, through "SavedShapes.xml".

#include "bounded_child.h"
#include "fixtures/data_folder.h"
#include "headless_fixture.h"
#include "param_name.h"
#include "testApp.h"

#include <algorithm>
#include <cerrno>
#include <climits>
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
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Relative path, so it resolves under the test's working directory; every save in these tests
// appends to this one file, and tests read it back after each save.
const char* const kFile = "data/SavedShapes.xml";
// The exact text saveAnimation prints on success; tests compare all captured output, so the
// trailing newline counts.
const char* const kSaved = "Shape Animation saved to XML!\n";
// Printed once for each pushTag that finds no tag; kReadingCases expects it once when a record
// lacks its second Points and twice when it has none.
const char* const kNotFound = "pushTag - tag not found\n";

// Saved on 5 March 2010 at 9:07:04 with the start-up outline in both key frames.
const std::string kStartUpRecord = R"(<Animation>
    <Meta>
        <Date>5/3/2010</Date>
        <Time>9:7:4</Time>
    </Meta>
    <Points>
        <Point>
            <x>0.000000</x>
            <y>-1.000000</y>
        </Point>
        <Point>
            <x>1.000000</x>
            <y>-1.000000</y>
        </Point>
        <Point>
            <x>1.000000</x>
            <y>1.000000</y>
        </Point>
        <Point>
            <x>0.000000</x>
            <y>1.000000</y>
        </Point>
    </Points>
    <Points>
        <Point>
            <x>0.000000</x>
            <y>-1.000000</y>
        </Point>
        <Point>
            <x>1.000000</x>
            <y>-1.000000</y>
        </Point>
        <Point>
            <x>1.000000</x>
            <y>1.000000</y>
        </Point>
        <Point>
            <x>0.000000</x>
            <y>1.000000</y>
        </Point>
    </Points>
</Animation>
)";

// Unlike the Animation record, the Shape's Time holds only hours and minutes, and the record has
// one Points block: 1 + 4 + 18 + 1 = 24 lines.
const std::string kStartUpShape = R"(<Shape>
    <Meta>
        <Date>5/3/2010</Date>
        <Time>9:7</Time>
    </Meta>
    <Points>
        <Point>
            <x>0.000000</x>
            <y>-1.000000</y>
        </Point>
        <Point>
            <x>1.000000</x>
            <y>-1.000000</y>
        </Point>
        <Point>
            <x>1.000000</x>
            <y>1.000000</y>
        </Point>
        <Point>
            <x>0.000000</x>
            <y>1.000000</y>
        </Point>
    </Points>
</Shape>
)";

using Points = std::vector<std::pair<float, float>>;

// Plain float pairs let EXPECT_EQ compare and print key frames; the comparison is exact float
// equality.
Points pairs(const std::vector<ofxPoint2f>& shape) {
    Points out;
    for (const ofxPoint2f& p : shape) out.emplace_back(p.x, p.y);
    return out;
}

// The reverse of pairs, used to set a key frame from a literal list.
std::vector<ofxPoint2f> shapeOf(const Points& points) {
    std::vector<ofxPoint2f> out;
    for (auto& p : points) out.push_back(ofxPoint2f(p.first, p.second));
    return out;
}

// The four points the editor starts with; the same values stand in both key frames of
// kStartUpRecord.
const Points kStartUpOutline = {{0, -1}, {1, -1}, {1, 1}, {0, 1}};

// Counts newline characters. An Animation record gives 1 open + 4 Meta + 2 × (2 + 4 × 4) Points +
// 1 close = 42.
int lines(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '\n')); }

// The text of the last <tag>...</tag> in s.
std::string lastText(const std::string& s, const std::string& tag) {
    // rfind picks the last occurrence. For "<Time>9:7:4</Time>": open = 0 + 6 = 6, the close tag
    // is at 11, so substr(6, 5) gives "9:7:4". "(none)" makes a missing tag show plainly in a
    // failure.
    size_t open = s.rfind("<" + tag + ">");
    if (open == std::string::npos) return "(none)";
    open += tag.size() + 2;
    return s.substr(open, s.find("</" + tag + ">", open) - open);
}

class AnimationFileTest : public HeadlessInFolderTest {
protected:
    // Captures everything the editor prints while starting, so a test can check a start-up report
    // or that there was none.
    testApp* startApp(std::string* out = nullptr) {
        testApp* app = nullptr;
        std::string printed = stdoutOf([&] { app = start(new testApp); });
        if (out) *out = printed;
        return app;
    }
};

// A fresh start and one save write exactly kStartUpRecord. A push level of 0 afterwards shows the
// save popped every tag it pushed.
TEST_F(AnimationFileTest, TheFirstSaveWritesTheStartUpOutlineAsTheWorkedExample) {
    testApp* app = startApp();
    EXPECT_EQ(stdoutOf([&] { app->saveAnimation(); }), kSaved);
    const std::string file = readBytes(kFile);
    EXPECT_EQ(file, kStartUpRecord);
    EXPECT_EQ(lines(file), 42);
    EXPECT_EQ(app->xml.getPushLevel(), 0);
}

// Each field is printed without padding: a seconds value of 5 gives "23:59:5", and midnight gives
// "0:0:0".
TEST_F(AnimationFileTest, StampsCarryNoLeadingZeros) {
    struct Case { int y, mo, d, h, mi, s; const char* date; const char* time; const char* shapeTime; };
    const Case cases[] = {
        {2010, 3, 5, 9, 7, 4, "5/3/2010", "9:7:4", "9:7"},
        {2010, 12, 31, 23, 59, 5, "31/12/2010", "23:59:5", "23:59"},
        {2011, 1, 1, 0, 0, 0, "1/1/2011", "0:0:0", "0:0"},
    };
    testApp* app = startApp();
    for (const Case& c : cases) {
        clock.setDate(c.y, c.mo, c.d, c.h, c.mi, c.s);
        stdoutOf([&] { app->saveAnimation(); });
        std::string file = readBytes(kFile);
        // Every save appends, so only the text after the last <Animation> is the record just
        // written.
        std::string record = file.substr(file.rfind("<Animation>"));
        EXPECT_EQ(lastText(record, "Date"), c.date);
        EXPECT_EQ(lastText(record, "Time"), c.time);
        EXPECT_EQ(lines(record), 42);

        stdoutOf([&] { app->saveShape(); });
        file = readBytes(kFile);
        record = file.substr(file.rfind("<Shape>"));
        EXPECT_EQ(lastText(record, "Date"), c.date);
        EXPECT_EQ(lastText(record, "Time"), c.shapeTime);
    }
}

// Date and time must come from a single clock reading; a second reading would take its date from
// the next day.
TEST_F(AnimationFileTest, OneStampReadsTheClockOnceSoMidnightCannotMixTwoDays) {
    testApp* app = startApp();
    // Each reading after the first is one second later: past midnight.
    int readings = 0;
    ofClockSource source;
    // Elapsed time still comes from the fixture's clock; only the calendar reading is replaced.
    source.nowMillis = [this] { return clock.millis; };
    // Only the first reading returns the second before midnight. Resetting readings before the
    // Shape save gives that save the same first reading.
    source.localTime = [&readings] {
        ofManualClock c;
        if (readings++ == 0) {
            c.setDate(2010, 12, 31, 23, 59, 59);
        } else {
            c.setDate(2011, 1, 1, 0, 0, 0);
        }
        return c.calendar;
    };
    ofSetClockSource(source);

    stdoutOf([&] { app->saveAnimation(); });
    std::string file = readBytes(kFile);
    EXPECT_EQ(lastText(file, "Date"), "31/12/2010");
    EXPECT_EQ(lastText(file, "Time"), "23:59:59");

    readings = 0;
    stdoutOf([&] { app->saveShape(); });
    file = readBytes(kFile);
    EXPECT_EQ(lastText(file, "Date"), "31/12/2010");
    EXPECT_EQ(lastText(file, "Time"), "23:59");
}

// Only the viewed key frame goes into a Shape record. An empty frame prints as one "<Points />"
// line, so that record is 7 lines.
TEST_F(AnimationFileTest, AShapeRecordHoldsTheViewedKeyFrameOnly) {
    testApp* app = startApp();
    EXPECT_EQ(stdoutOf([&] { app->saveShape(); }), "Shape saved to XML!\n");
    EXPECT_EQ(readBytes(kFile), kStartUpShape);
    EXPECT_EQ(lines(kStartUpShape), 24);

    struct Case { bool viewingStart; Points start, end; int lineCount; };
    const Case cases[] = {
        {false, {{1, 1}}, {{5, -5}, {6, 6}, {7, 7}, {8, 8}, {9, 9}}, 4 * 5 + 8},
        {true, {{2.5f, 0}, {3, 0}}, {{1, 1}, {1, 1}}, 4 * 2 + 8},
        {true, {}, {{1, 1}}, 7},
    };
    for (const Case& c : cases) {
        app->viewingStart = c.viewingStart;
        app->startShape = shapeOf(c.start);
        app->endShape = shapeOf(c.end);
        // Saves only append, so the bytes past the old size are the new record alone.
        const size_t before = readBytes(kFile).size();
        stdoutOf([&] { app->saveShape(); });
        const std::string record = readBytes(kFile).substr(before);
        EXPECT_EQ(lines(record), c.lineCount) << record;

        // Read the record back through the document.
        ofxXmlSettings& xml = app->xml;
        // Reading through the editor's own document shows the save added the record there as well
        // as to the file. The index picks the last Shape, the one just written.
        ASSERT_TRUE(xml.pushTag("Shape", xml.getNumTags("Shape") - 1));
        EXPECT_EQ(xml.getNumTags("Points"), 1);
        ASSERT_TRUE(xml.pushTag("Points"));
        Points got;
        // The default of -1 makes a missing x or y stand out.
        for (int j = 0; j < xml.getNumTags("Point"); ++j) got.emplace_back(xml.getValue("Point:x", -1, j), xml.getValue("Point:y", -1, j));
        xml.popTag();
        xml.popTag();
        // The other key frame stays unread by the save; the next two checks show neither frame was
        // changed.
        EXPECT_EQ(got, c.viewingStart ? c.start : c.end);
        if (c.start.empty()) {
            EXPECT_NE(record.find("    <Points />\n"), std::string::npos) << record;
        }
        // The key frames are only read.
        EXPECT_EQ(pairs(app->startShape), c.start);
        EXPECT_EQ(pairs(app->endShape), c.end);
    }
}

// The second record follows the first byte for byte: 84 lines, two records of 42.
TEST_F(AnimationFileTest, TwoSavesAreWrittenInOrderAndALoadTakesTheSecond) {
    testApp* app = startApp();
    stdoutOf([&] { app->saveAnimation(); });
    app->startShape = shapeOf({{2, 2}, {3, 3}, {4, 4}, {5, 5}});
    app->endShape = shapeOf({{-2, 2}, {-3, 3}, {-4, 4}, {-5, 5}});
    clock.setDate(2010, 3, 5, 9, 8, 0);
    stdoutOf([&] { app->saveAnimation(); });

    const std::string file = readBytes(kFile);
    ASSERT_EQ(file.compare(0, kStartUpRecord.size(), kStartUpRecord), 0);
    EXPECT_EQ(lastText(file, "Time"), "9:8:0");
    EXPECT_EQ(lines(file), 84);

    app->startShape.clear();
    app->endShape.clear();
    // An index past the last record loads the last one, which is the second save here, and prints
    // nothing. Index 0 is the first record.
    EXPECT_EQ(stdoutOf([&] { app->loadAnimation(13371337); }), "");
    EXPECT_EQ(pairs(app->startShape), (Points{{2, 2}, {3, 3}, {4, 4}, {5, 5}}));
    EXPECT_EQ(pairs(app->endShape), (Points{{-2, 2}, {-3, 3}, {-4, 4}, {-5, 5}}));
    app->loadAnimation(0);
    EXPECT_EQ(pairs(app->startShape), kStartUpOutline);
}

TEST_F(AnimationFileTest, SaveThenLoadRoundsToSixDecimalsAndLeavesTheRestAlone) {
    testApp* app = startApp();
    app->startShape = shapeOf({{0.1234567f, -0.0000004f}, {-1.9999996f, 1e-6f}, {123.45678f, 0}, {0, 1}});
    app->endShape = shapeOf({{0.5f, 0.25f}, {1, 2}, {3, 4}, {5, 6}});
    const Points end = pairs(app->endShape);
    stdoutOf([&] { app->saveAnimation(); });

    // Loading sets only the key frames: the view, selected point, zoom and document set here must
    // come through unchanged.
    app->viewingStart = false;
    app->selectedPoint = 2;
    app->zoom = 250;
    app->startShape = shapeOf({{9, 9}});
    const std::string before = app->xml.toString();
    app->loadAnimation(13371337);
    EXPECT_EQ(pairs(app->startShape), (Points{{0.123457f, -0.0f}, {-2.0f, 0.000001f}, {123.456779f, 0}, {0, 1}}));
    EXPECT_EQ(pairs(app->endShape), end);
    EXPECT_FALSE(app->viewingStart);
    EXPECT_EQ(app->selectedPoint, 2);
    EXPECT_EQ(app->zoom, 250);
    EXPECT_EQ(app->xml.toString(), before);
    EXPECT_EQ(app->xml.getPushLevel(), 0);
}

// fixture: the file placed at kFile before start-up. k: the index given to loadAnimation. start,
// end: the key frames expected afterwards. printed: the exact output of the load.
struct ReadingCase {
    const char* fixture;  // none: no file at all
    int k;
    Points start, end;
    std::string printed;
};

// In these cases the end frame takes the start frame's point count: missing points read as (0,0)
// and extra points are dropped. Indices past the end give the last record, and negative ones give
// the first. In mixed_top_level, only Animation records are counted.
const std::vector<ReadingCase> kReadingCases = {
    {"two_records.xml", 13371337, {{3, -3}, {4.5f, 0.25f}}, {{5, 5}, {6, 6}}, ""},
    {"two_records.xml", 2, {{3, -3}, {4.5f, 0.25f}}, {{5, 5}, {6, 6}}, ""},
    {"two_records.xml", 0, {{1, 1}}, {{2, 2}}, ""},
    {"two_records.xml", -5, {{1, 1}}, {{2, 2}}, ""},
    {"second_points_shorter.xml", 99, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}, {{-1, -1}, {-2, -2}, {0, 0}, {0, 0}}, ""},
    {"second_points_longer.xml", 99, {{1, 2}}, {{3, 4}}, ""},
    {"no_second_points.xml", 99, {{1, 2}, {3, 4}}, {{0, 0}, {0, 0}}, kNotFound},
    {"no_points.xml", 99, {}, {}, std::string(kNotFound) + kNotFound},
    {"empty_key_frames.xml", 99, {}, {}, ""},
    {"five_points.xml", 99, {{0, 0}, {1, -1}, {2, -2}, {3, -3}, {4, -4}}, {{0, 0}, {10, 1}, {20, 2}, {30, 3}, {40, 4}}, ""},
    {"mixed_top_level.xml", 99, {{2, 2}}, {{2, 2}}, ""},
    {"mixed_top_level.xml", 1, {{2, 2}}, {{2, 2}}, ""},
    {"mixed_top_level.xml", 0, {{1, 1}}, {{1, 1}}, ""},
    {"odd_values.xml", 99, {{0, 7}, {0, 0}, {1.5f, 2.25f}, {0, 1000}, {16, -0.5f}, {4, -0.0f}},
     {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}, ""},
    // Nothing to load: the key frames stay the start-up outline.
    {"only_shapes.xml", 99, kStartUpOutline, kStartUpOutline, ""},
    {nullptr, 99, kStartUpOutline, kStartUpOutline, ""},
};

// Each case is a new run of the editor on the file.
class AnimationReadingTest : public AnimationFileTest, public ::testing::WithParamInterface<ReadingCase> {};

// selectedPoint is set to 1 to show that loading leaves it alone. The document text is taken
// before the load so the test can check that loading changes nothing.
TEST_P(AnimationReadingTest, LoadingFollowsTheReadingRules) {
    const ReadingCase& c = GetParam();
    if (c.fixture) placeFixture(c.fixture);
    std::string atStart;
    testApp* app = startApp(&atStart);
    EXPECT_EQ(atStart, "");
    app->selectedPoint = 1;
    const std::string before = app->xml.toString();

    EXPECT_EQ(stdoutOf([&] { app->loadAnimation(c.k); }), c.printed);
    EXPECT_EQ(pairs(app->startShape), c.start);
    EXPECT_EQ(pairs(app->endShape), c.end);
    EXPECT_EQ(app->selectedPoint, 1);
    EXPECT_EQ(app->xml.toString(), before);
    EXPECT_EQ(app->xml.getPushLevel(), 0);
    // The loaded document prints back as the fixture's exact bytes, so the editor keeps the file's
    // own layout.
    if (c.fixture) {
        EXPECT_EQ(before, readBytes(fixturePath(c.fixture)));
    }

    // Whatever the load went through, the next save appends at the top level.
    const size_t size = before.size();
    stdoutOf([&] { app->saveAnimation(); });
    const std::string file = readBytes(kFile);
    EXPECT_EQ(file.substr(0, size), before);
    // 11 is the length of "<Animation>".
    EXPECT_EQ(file.compare(size, 11, "<Animation>"), 0);
}

// Test names may only hold letters, digits and underscores, so a negative k is spelled with
// "Minus", e.g. two_records.xml with -5 gives a name ending in "RecordMinus5".
INSTANTIATE_TEST_SUITE_P(Files, AnimationReadingTest, ::testing::ValuesIn(kReadingCases),
                         [](const ::testing::TestParamInfo<ReadingCase>& info) {
                             const ReadingCase& c = info.param;
                             return caseName(c.fixture ? c.fixture : "no file") + "Record" +
                                    (c.k < 0 ? "Minus" : "") + std::to_string(c.k < 0 ? -c.k : c.k);
                         });

// Earlier runs' bytes stay as they were, with new records appended after them. The highest index
// then reaches the record just saved, not one from the fixture, even with a Shape record after it.
TEST_F(AnimationFileTest, RecordsOfEarlierRunsAreWrittenBackInPlace) {
    const std::string original = placeFixture("mixed_top_level.xml");
    testApp* app = startApp();
    EXPECT_EQ(stdoutOf([&] { app->saveAnimation(); }), kSaved);
    EXPECT_EQ(readBytes(kFile), original + kStartUpRecord);
    stdoutOf([&] { app->saveShape(); });
    EXPECT_EQ(readBytes(kFile), original + kStartUpRecord + kStartUpShape);
    app->loadAnimation(13371337);
    EXPECT_EQ(pairs(app->startShape), kStartUpOutline);
}

// Both failed saves print the same reason and do not recreate data/. Each still adds its record to
// the document, so the first save that succeeds writes all three.
TEST_F(AnimationFileTest, AFailedSaveSaysSoAndTheNextOneWritesTheRecordToo) {
    testApp* app = startApp();
    fs::remove_all("data");
    const std::string reason = "Could not save data/SavedShapes.xml (cannot create a file in data: No such file or directory)\n";
    EXPECT_EQ(stdoutOf([&] { app->saveAnimation(); }), reason);
    EXPECT_EQ(stdoutOf([&] { app->saveShape(); }), reason);
    EXPECT_FALSE(fs::exists("data"));

    fs::create_directory("data");
    EXPECT_EQ(stdoutOf([&] { app->saveAnimation(); }), kSaved);
    EXPECT_EQ(readBytes(kFile), kStartUpRecord + kStartUpShape + kStartUpRecord);
}

// The cut-off file is reported once at start-up and left untouched while loading finds nothing.
// The first save moves it to .unreadable-1 and starts a new file holding only its own record.
TEST_F(AnimationFileTest, AnUnreadableFileAtStartUpIsReportedAndKeptAside) {
    const std::string original = placeFixture("unreadable_cut_off.xml");
    std::string atStart;
    testApp* app = startApp(&atStart);
    EXPECT_EQ(atStart.find("data/SavedShapes.xml cannot be read ("), 0u) << atStart;
    EXPECT_EQ(lines(atStart), 1);
    EXPECT_EQ(pairs(app->startShape), kStartUpOutline);

    EXPECT_EQ(stdoutOf([&] { app->loadAnimation(13371337); }), "");
    EXPECT_EQ(pairs(app->startShape), kStartUpOutline);
    EXPECT_EQ(readBytes(kFile), original);

    EXPECT_EQ(stdoutOf([&] { app->saveAnimation(); }),
              std::string("data/SavedShapes.xml could not be read at start-up: kept as "
                          "data/SavedShapes.xml.unreadable-1\n") + kSaved);
    EXPECT_EQ(readBytes("data/SavedShapes.xml.unreadable-1"), original);
    EXPECT_EQ(readBytes(kFile), kStartUpRecord);
}

// ---- what is at the file's name at start-up ------------------------------

// A socket node at path (the socket itself closed: only the node stays).
bool makeSocketNode(const std::string& path) {
    // The path must fit sun_path with room for the terminator, hence >=. addr is zeroed, so
    // copying without a terminator still leaves one. Closing the socket keeps the node bind made.
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr = {};
    addr.sun_family = AF_UNIX;
    if (fd < 0 || path.size() >= sizeof addr.sun_path) return false;
    path.copy(addr.sun_path, path.size());
    bool made = bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    close(fd);
    return made;
}

// A device that reads without end, as /dev/zero does.
bool makeZeroDevice(const std::string& path) { return mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 5)) == 0; }

// arrange reports success, so a missing privilege or failed call stops the case with errno. kind
// and reached build the expected report line.
struct NodeKindCase {
    const char* name;
    std::function<bool()> arrange;  // makes data/SavedShapes.xml (and elsewhere/, what a link names)
    std::string kind;               // as start-up names it
    std::string reached;            // where a link ends, below the scratch folder ("" no link; "/..." absolute)
    bool save;                      // "S" too (never on a link to a device of the machine's own)
};

std::vector<NodeKindCase> nodeKindCases() {
    // The link target is relative to data/, so "../elsewhere/node" reaches the elsewhere folder
    // inside the scratch folder. Each maker captures only a string literal, so it stays valid
    // until the case runs.
    auto linked = [](std::function<bool()> make) {
        return [make] { return make() && symlink("../elsewhere/node", kFile) == 0; };
    };
    auto fifo = [](const char* at) { return [at] { return mkfifo(at, 0644) == 0; }; };
    auto socketAt = [](const char* at) { return [at] { return makeSocketNode(at); }; };
    auto device = [](const char* at) { return [at] { return makeZeroDevice(at); }; };
    auto folderAt = [](const char* at) {
        return [at] { return mkdir(at, 0755) == 0 && writeBytes(std::string(at) + "/inside", "x"); };
    };
    const char* const node = "elsewhere/node";
    return {
        {"a FIFO", fifo(kFile), "a FIFO", "", true},
        {"a link to a FIFO", linked(fifo(node)), "a FIFO", node, true},
        {"a socket", socketAt(kFile), "a socket", "", true},
        {"a link to a socket", linked(socketAt(node)), "a socket", node, true},
        {"a device that reads without end", device(kFile), "a character device", "", true},
        {"a link to a device that reads without end", linked(device(node)), "a character device", node, true},
        {"a folder", folderAt(kFile), "a folder", "", true},
        {"a link to a folder", linked(folderAt(node)), "a folder", node, true},
        {"a link to the system's zero device", [] { return symlink("/dev/zero", kFile) == 0; }, "a character device",
         "/dev/zero", false},
    };
}

class StartUpNodeKindTest : public AnimationFileTest, public ::testing::WithParamInterface<NodeKindCase> {};

// Never opened, so nothing blocks and nothing is read without end; reported,
// never moved aside; the editor starts with the four-point outline on an
// empty document, and "S" returns.
TEST_P(StartUpNodeKindTest, IsReportedAndLeftAsItIs) {
    // The report names a link's target by its resolved absolute path, so the scratch folder's real
    // path is taken, in case the base folder is itself reached through a link.
    const NodeKindCase& c = GetParam();
    ASSERT_TRUE(fs::create_directory("elsewhere"));
    ASSERT_TRUE(c.arrange()) << std::strerror(errno);
    char real[PATH_MAX];
    ASSERT_TRUE(realpath(folder.path.c_str(), real));
    const std::string at =
        c.reached.empty() ? "" : " at " + (c.reached[0] == '/' ? c.reached : std::string(real) + "/" + c.reached);
    // The inode and file type taken now show afterwards that start-up neither replaced nor moved
    // the node.
    struct stat before;
    ASSERT_EQ(stat(kFile, &before), 0);

    const std::string report = runBounded([&] {
        std::string out;
        testApp* app = startApp(&out);
        // The expected "||1|1" means: one report line, an empty document, the start-up outline,
        // and the same node still at the name.
        std::string r = out + "|" + app->xml.toString() + "|" + std::to_string(pairs(app->startShape) == kStartUpOutline);
        struct stat now;
        r += "|" + std::to_string(stat(kFile, &now) == 0 && now.st_ino == before.st_ino &&
                                  (now.st_mode & S_IFMT) == (before.st_mode & S_IFMT));
        if (c.save) stdoutOf([&] { app->saveAnimation(); });
        return r;
    });
    EXPECT_EQ(report, "data/SavedShapes.xml is not a regular file: left as it is (" + c.kind + at + ")\n||1|1");
    // No node kind is ever set aside as unreadable, in data/ or beside a link's target.
    for (const char* where : {"data", "elsewhere"})
        for (const std::string& name : namesIn(where))
            EXPECT_EQ(name.find(".unreadable"), std::string::npos) << where << "/" << name;
    // A folder keeps its contents: start-up removed nothing inside it.
    if (c.kind == "a folder") {
        EXPECT_EQ(readBytes((c.reached.empty() ? std::string(kFile) : c.reached) + "/inside"), "x");
    }
}

INSTANTIATE_TEST_SUITE_P(Nodes, StartUpNodeKindTest, ::testing::ValuesIn(nodeKindCases()), ByCaseName());

// ---- copies a cut-off in-place save left ---------------------------------

struct BackupCase {
    const char* name;
    // A fixture starting with "->" makes a symlink to the rest of the string. An empty fixture
    // makes a folder.
    std::vector<std::pair<std::string, std::string>> files;  // name, fixture ("" a folder; "->x" a link to x)
    std::vector<std::string> kept;  // the copies start-up must name, in order ("@" the scratch folder)
    bool readable;                  // the file itself reads
};

// Each copy found gives one line: the file name, this text, then the copy's path.
const char* const kCutOff = ": a save that wrote over it in place was cut off; the file as it was before that save is kept as ";

// Copies are ordered by number, so backup-2 comes before backup-10. Copies are looked for beside
// the file a link names, and the data/backup-1 beside the link is ignored. An empty or non-digit
// suffix, a trailing "~", a folder and another file's name are not copies.
std::vector<BackupCase> backupCases() {
    return {
        {"a copy beside a file the cut-off save broke",
         {{"data/SavedShapes.xml", "unreadable_cut_off.xml"}, {"data/SavedShapes.xml.backup-1", "two_records.xml"}},
         {"data/SavedShapes.xml.backup-1"}, false},
        {"two copies, by number",
         {{"data/SavedShapes.xml", "two_records.xml"}, {"data/SavedShapes.xml.backup-10", "two_records.xml"},
          {"data/SavedShapes.xml.backup-2", "five_points.xml"}},
         {"data/SavedShapes.xml.backup-2", "data/SavedShapes.xml.backup-10"}, true},
        {"a copy beside the file a link names, not beside the link",
         {{"elsewhere/real.xml", "two_records.xml"}, {"elsewhere/real.xml.backup-1", "five_points.xml"},
          {"data/SavedShapes.xml.backup-1", "five_points.xml"}, {"data/SavedShapes.xml", "->../elsewhere/real.xml"}},
         {"@/elsewhere/real.xml.backup-1"}, true},
        {"names that are not copies",
         {{"data/SavedShapes.xml", "two_records.xml"}, {"data/SavedShapes.xml.backup-", "five_points.xml"},
          {"data/SavedShapes.xml.backup-x", "five_points.xml"}, {"data/SavedShapes.xml.backup-1~", "five_points.xml"},
          {"data/SavedShapes.xml.backup-3", ""}, {"data/Other.xml.backup-1", "five_points.xml"}},
         {}, true},
    };
}

class StartUpBackupTest : public AnimationFileTest, public ::testing::WithParamInterface<BackupCase> {};

TEST_P(StartUpBackupTest, EveryCopyIsReportedAndLeftAsItIs) {
    const BackupCase& c = GetParam();
    ASSERT_TRUE(fs::create_directory("elsewhere"));
    for (const auto& f : c.files) {
        if (f.second.empty()) {
            ASSERT_TRUE(fs::create_directory(f.first));
        } else if (f.second.compare(0, 2, "->") == 0) {
            fs::create_symlink(f.second.substr(2), f.first);
        } else {
            writeBytes(f.first, readBytes(fixturePath(f.second)));
        }
    }
    char real[PATH_MAX];
    ASSERT_TRUE(realpath(folder.path.c_str(), real));
    std::string expected;
    for (std::string kept : c.kept) {
        // "@" becomes the scratch folder's real path, since a link's copy is reported by absolute
        // path.
        if (kept[0] == '@') kept = real + kept.substr(1);
        expected += std::string("data/SavedShapes.xml") + kCutOff + kept + "\n";
    }
    std::string out;
    testApp* app = startApp(&out);
    // An unreadable file still gets its copies reported first; only then comes the "cannot be
    // read" line.
    if (c.readable) {
        EXPECT_EQ(out, expected);
        EXPECT_GT(app->xml.getNumTags("Animation"), 0);
    } else {
        EXPECT_EQ(out.compare(0, expected.size(), expected), 0) << out;
        EXPECT_EQ(out.find("data/SavedShapes.xml cannot be read (", expected.size()), expected.size()) << out;
    }
    for (const auto& f : c.files) {
        // Only regular files are compared; folders and links (fixtures starting with '-') are
        // skipped.
        if (!f.second.empty() && f.second[0] != '-') {
            EXPECT_EQ(readBytes(f.first), readBytes(fixturePath(f.second))) << f.first;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Files, StartUpBackupTest, ::testing::ValuesIn(backupCases()), ByCaseName());

}  // namespace
