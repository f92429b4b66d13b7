// Saving both key frames as an Animation record, a viewed key frame as a
// Shape record, and loading a record back, through "SavedShapes.xml".

#include "fixtures/data_folder.h"
#include "headless_fixture.h"
#include "param_name.h"
#include "testApp.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* const kFile = "data/SavedShapes.xml";
const char* const kSaved = "Shape Animation saved to XML!\n";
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

Points pairs(const std::vector<ofxPoint2f>& shape) {
    Points out;
    for (const ofxPoint2f& p : shape) out.emplace_back(p.x, p.y);
    return out;
}

std::vector<ofxPoint2f> shapeOf(const Points& points) {
    std::vector<ofxPoint2f> out;
    for (auto& p : points) out.push_back(ofxPoint2f(p.first, p.second));
    return out;
}

const Points kStartUpOutline = {{0, -1}, {1, -1}, {1, 1}, {0, 1}};

int lines(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '\n')); }

// The text of the last <tag>...</tag> in s.
std::string lastText(const std::string& s, const std::string& tag) {
    size_t open = s.rfind("<" + tag + ">");
    if (open == std::string::npos) return "(none)";
    open += tag.size() + 2;
    return s.substr(open, s.find("</" + tag + ">", open) - open);
}

class AnimationFileTest : public HeadlessInFolderTest {
protected:
    testApp* startApp(std::string* out = nullptr) {
        testApp* app = nullptr;
        std::string printed = stdoutOf([&] { app = start(new testApp); });
        if (out) *out = printed;
        return app;
    }
};

TEST_F(AnimationFileTest, TheFirstSaveWritesTheStartUpOutlineAsTheWorkedExample) {
    testApp* app = startApp();
    EXPECT_EQ(stdoutOf([&] { app->saveAnimation(); }), kSaved);
    const std::string file = readBytes(kFile);
    EXPECT_EQ(file, kStartUpRecord);
    EXPECT_EQ(lines(file), 42);
    EXPECT_EQ(app->xml.getPushLevel(), 0);
}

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

TEST_F(AnimationFileTest, OneStampReadsTheClockOnceSoMidnightCannotMixTwoDays) {
    testApp* app = startApp();
    // Each reading after the first is one second later: past midnight.
    int readings = 0;
    ofClockSource source;
    source.nowMillis = [this] { return clock.millis; };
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
        const size_t before = readBytes(kFile).size();
        stdoutOf([&] { app->saveShape(); });
        const std::string record = readBytes(kFile).substr(before);
        EXPECT_EQ(lines(record), c.lineCount) << record;

        // Read the record back through the document.
        ofxXmlSettings& xml = app->xml;
        ASSERT_TRUE(xml.pushTag("Shape", xml.getNumTags("Shape") - 1));
        EXPECT_EQ(xml.getNumTags("Points"), 1);
        ASSERT_TRUE(xml.pushTag("Points"));
        Points got;
        for (int j = 0; j < xml.getNumTags("Point"); ++j) got.emplace_back(xml.getValue("Point:x", -1, j), xml.getValue("Point:y", -1, j));
        xml.popTag();
        xml.popTag();
        EXPECT_EQ(got, c.viewingStart ? c.start : c.end);
        if (c.start.empty()) {
            EXPECT_NE(record.find("    <Points />\n"), std::string::npos) << record;
        }
        // The key frames are only read.
        EXPECT_EQ(pairs(app->startShape), c.start);
        EXPECT_EQ(pairs(app->endShape), c.end);
    }
}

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

struct ReadingCase {
    const char* fixture;  // none: no file at all
    int k;
    Points start, end;
    std::string printed;
};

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
    if (c.fixture) {
        EXPECT_EQ(before, readBytes(fixturePath(c.fixture)));
    }

    // Whatever the load went through, the next save appends at the top level.
    const size_t size = before.size();
    stdoutOf([&] { app->saveAnimation(); });
    const std::string file = readBytes(kFile);
    EXPECT_EQ(file.substr(0, size), before);
    EXPECT_EQ(file.compare(size, 11, "<Animation>"), 0);
}

INSTANTIATE_TEST_SUITE_P(Files, AnimationReadingTest, ::testing::ValuesIn(kReadingCases),
                         [](const ::testing::TestParamInfo<ReadingCase>& info) {
                             const ReadingCase& c = info.param;
                             return caseName(c.fixture ? c.fixture : "no file") + "Record" +
                                    (c.k < 0 ? "Minus" : "") + std::to_string(c.k < 0 ? -c.k : c.k);
                         });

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

}  // namespace
