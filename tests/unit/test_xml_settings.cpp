// The XML document: cursor, tag paths, values, and reading and writing files
// (kept whole on every failure, unreadable files never overwritten).

#include "fixtures/data_folder.h"
#include "ofxXmlNesting.h"
#include "ofxXmlSettings.h"
#include "param_name.h"
#include "support/file_size_limit.h"
#include "fixtures/user_folder.h"
#include "support/ordinary_user.h"
#include "support/parser_depth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Paths in the checks are relative and start at "data/", while loadFile and saveFile take only the
// bare name; the console lines expected below show the document placing that name under data/.
const char* const kFile = "data/SavedShapes.xml";
// The exact line pushTag prints when it cannot move; the tests compare whole captured output to
// it, so any change to that message must be made here too.
const char* const kNotFound = "pushTag - tag not found\n";

// Members are built in order, so the scratch folder exists before the document and is torn down
// after it; each test starts from an empty document at level 0.
class XmlSettingsTest : public ::testing::Test {
protected:
    ScratchFolder folder;
    ofxXmlSettings xml;
};

// ---- cursor and paths ----------------------------------------------------

TEST_F(XmlSettingsTest, AddTagAppendsLastAndReturnsItsIndexAmongNamesakes) {
    // addTag answers with the element's index among siblings of the same name, not its place among
    // all children: a, b, a, a gives 0, 0, 1, 2.
    EXPECT_EQ(xml.addTag("a"), 0);
    EXPECT_EQ(xml.addTag("b"), 0);
    EXPECT_EQ(xml.addTag("a"), 1);
    EXPECT_EQ(xml.addTag("a"), 2);
    EXPECT_EQ(xml.getNumTags("a"), 3);
    EXPECT_EQ(xml.getNumTags("b"), 1);
    // Names are matched exactly, case included.
    EXPECT_EQ(xml.getNumTags("A"), 0);
    EXPECT_EQ(xml.getPushLevel(), 0);
    EXPECT_EQ(xml.toString(), "<a />\n<b />\n<a />\n<a />\n");
}

// Appending keeps a count of the namesakes; it must stay true however they
// came: by addTag, by a path whose index is past them, and after content
// was replaced.
TEST_F(XmlSettingsTest, AddTagCountsEveryNamesakeHoweverItCame) {
    // Trace: the first addTag("a") gives 0 and b gives 0. setValue with index 7, where only one a
    // exists, appends a second a, so the next addTag must say 2. A path into the first a adds no
    // top-level a, so the one after says 3.
    EXPECT_EQ(xml.addTag("a"), 0);
    EXPECT_EQ(xml.addTag("b"), 0);
    xml.setValue("a", "t", 7);  // no a at 7: a new one, the second
    EXPECT_EQ(xml.addTag("a"), 2);
    xml.setValue("a:c", "x", 0);  // inside the first a
    EXPECT_EQ(xml.addTag("a"), 3);
    ASSERT_TRUE(xml.pushTag("a", 3));
    EXPECT_EQ(xml.addTag("c"), 0);
    EXPECT_EQ(xml.addTag("c"), 1);
    xml.popTag();
    // Replacing the fourth a's content removes its two c children, so counting c inside it
    // restarts: the next addTag("c") gives 0, the index-4 path appends a second c, and addTag then
    // gives 2 with three c in all.
    xml.setValue("a", "flat", 3);  // the fourth a loses both c
    ASSERT_TRUE(xml.pushTag("a", 3));
    EXPECT_EQ(xml.addTag("c"), 0);
    xml.setValue("c:d", "1", 4);
    EXPECT_EQ(xml.addTag("c"), 2);
    EXPECT_EQ(xml.getNumTags("c"), 3);
    xml.popTag();
    // Back at the top, the b and a counts must still be 1 and 4, untouched by the work done inside
    // the fourth a.
    EXPECT_EQ(xml.addTag("b"), 1);
    EXPECT_EQ(xml.addTag("a"), 4);
    EXPECT_EQ(xml.getNumTags("a"), 5);
    ASSERT_TRUE(xml.saveFile("SavedShapes.xml"));
    ASSERT_TRUE(xml.loadFile("SavedShapes.xml"));  // a fresh tree: counted anew
    EXPECT_EQ(xml.addTag("a"), 5);
}

// Sets up two r elements with v 1.0 and 2.0, so a successful push can be checked by the value it
// lands on.
TEST_F(XmlSettingsTest, PushTagMovesByIndexAndReportsWhenItCannot) {
    xml.addTag("r");
    xml.addTag("r");
    xml.setValue("r:v", 1.0, 0);
    xml.setValue("r:v", 2.0, 1);

    struct Case { std::string tag; int which; bool moves; double v; };
    // A negative index lands on the first r (v 1.0); index 2 is past both r, and the names "x" and
    // "" exist nowhere, so those three fail.
    for (const Case& c : {Case{"r", 0, true, 1.0}, Case{"r", 1, true, 2.0}, Case{"r", -3, true, 1.0},
                          Case{"r", 2, false, 0}, Case{"x", 0, false, 0}, Case{"", 0, false, 0}}) {
        bool moved = false;
        // stdoutOf captures what the push prints, so a failure is checked both by its result and
        // by its console line.
        std::string out = stdoutOf([&] { moved = xml.pushTag(c.tag, c.which); });
        EXPECT_EQ(moved, c.moves) << c.tag << " " << c.which;
        EXPECT_EQ(out, c.moves ? "" : kNotFound) << c.tag << " " << c.which;
        EXPECT_EQ(xml.getPushLevel(), c.moves ? 1 : 0);
        if (c.moves) {
            EXPECT_EQ(xml.getValue("v", -1, 0), c.v);
            // popTag returns the new level; going back to 0 here lets each following case measure
            // its level from the document again.
            EXPECT_EQ(xml.popTag(), 0);
        }
    }
}

// Builds a, b and c in one call, so the pushes below have a chain three deep to walk.
TEST_F(XmlSettingsTest, PopTagGoesUpOneLevelAndStaysAtTheDocument) {
    xml.setValue("a:b:c", "t", 0);
    ASSERT_TRUE(xml.pushTag("a"));
    ASSERT_TRUE(xml.pushTag("b"));
    EXPECT_EQ(xml.getPushLevel(), 2);
    // getNumTags counts only children of the element the cursor is on.
    EXPECT_EQ(xml.getNumTags("c"), 1);
    EXPECT_EQ(xml.popTag(), 1);
    EXPECT_EQ(xml.getNumTags("b"), 1);
    EXPECT_EQ(xml.popTag(), 0);
    // Popping at the document is allowed any number of times and keeps returning 0.
    EXPECT_EQ(xml.popTag(), 0);
    EXPECT_EQ(xml.popTag(), 0);
    EXPECT_EQ(xml.getNumTags("a"), 1);
}

TEST_F(XmlSettingsTest, SetValueCreatesTheMissingChainOrReplacesTheContent) {
    struct Step { std::string path; std::string text; int which; };
    struct Case { std::vector<Step> steps; std::string printed; };
    // Note the fifth case: with index -1, setValue appends a new a instead of taking the first, so
    // the later index-0 write changes the first a's b to 9 while the second keeps 2. getValue and
    // pushTag instead treat a negative index as 0.
    const std::vector<Case> cases = {
        {{{"a:b:c", "t", 0}}, "<a>\n    <b>\n        <c>t</c>\n    </b>\n</a>\n"},
        // The whole path exists: its last element's content is replaced.
        {{{"a:b", "1", 0}, {"a:b", "2", 0}}, "<a>\n    <b>2</b>\n</a>\n"},
        // Found up to "a": the rest is appended inside it, after what is there.
        {{{"a:b", "1", 0}, {"a:c", "2", 0}}, "<a>\n    <b>1</b>\n    <c>2</c>\n</a>\n"},
        // Index past the namesakes: a new first element is appended.
        {{{"a:b", "1", 0}, {"a:b", "2", 1}, {"a:b", "3", 1}},
         "<a>\n    <b>1</b>\n</a>\n<a>\n    <b>3</b>\n</a>\n"},
        // Further names take the first child of that name.
        {{{"a:b", "1", 0}, {"a:b", "2", -1}, {"a:b", "9", 0}}, "<a>\n    <b>9</b>\n</a>\n<a>\n    <b>2</b>\n</a>\n"},
        // Empty names are ignored.
        {{{"::a::b:", "x", 0}, {"a:b", "y", 0}}, "<a>\n    <b>y</b>\n</a>\n"},
        // An element holding other elements: its content becomes the text alone.
        {{{"a:b:c", "1", 0}, {"a:b", "flat", 0}}, "<a>\n    <b>flat</b>\n</a>\n"},
        // Empty text leaves the element without content; an empty path does nothing.
        {{{"a", "", 0}, {"", "lost", 0}, {":::", "lost", 0}}, "<a />\n"},
        // Text is escaped by the printer.
        {{{"a", "1 < 2 & \"3\"", 0}}, "<a>1 &lt; 2 &amp; &quot;3&quot;</a>\n"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        ofxXmlSettings doc;
        // Every case runs on its own fresh document, so no case's tree leaks into the next.
        for (const Step& s : cases[i].steps) doc.setValue(s.path, s.text, s.which);
        EXPECT_EQ(doc.toString(), cases[i].printed) << "case " << i;
        // setValue walks its path without moving the cursor, so the level is still 0 after every
        // case.
        EXPECT_EQ(doc.getPushLevel(), 0);
    }
}

TEST_F(XmlSettingsTest, SetValueOfANumberUsesFixedSixDecimals) {
    struct Case { double v; const char* text; };
    // Numbers are printed as fixed notation with six decimals: 0.1234567 rounds to 0.123457, the
    // float 0.1 widens to about 0.10000000149 and prints as 0.100000, and -0.0000004 keeps its
    // minus sign after rounding to zero.
    for (const Case& c : {Case{0, "0.000000"}, Case{-1, "-1.000000"}, Case{0.1234567, "0.123457"},
                          Case{static_cast<double>(0.1f), "0.100000"}, Case{-0.0000004, "-0.000000"},
                          Case{1e20, "100000000000000000000.000000"}}) {
        ofxXmlSettings doc;
        doc.setValue("v", c.v, 0);
        EXPECT_EQ(doc.toString(), std::string("<v>") + c.text + "</v>\n") << c.v;
    }
    // Large values are written in full, not cut at some buffer size.
    ofxXmlSettings doc;
    doc.setValue("v", 1e300, 0);
    // 1e300 has 301 integer digits; the point and six decimals add 7 more, so the element's text
    // is 308 bytes beside the eight bytes of the tags and line end.
    EXPECT_EQ(doc.toString().size(), std::string("<v></v>\n").size() + 301 + 7);
}

// getValue parses the leading number and ignores the rest: "1.5abc" gives 1.5, "0x10" is read as
// hexadecimal 16, and text with no number at its start ("abc", ". 5") gives 0, not the default.
TEST_F(XmlSettingsTest, GetValueReadsTextByTheStringToDoubleRules) {
    struct Case { const char* text; double want; };
    const Case cases[] = {
        {"2.5", 2.5},       {"  -3.25", -3.25}, {"1.5abc", 1.5}, {"abc", 0},       {"", -7 /* no text: default */},
        {"1e3", 1000},      {"0x10", 16},       {"-.5", -0.5},   {"+4", 4},        {". 5", 0},
        {"0.123457", 0.123457},
    };
    for (const Case& c : cases) {
        ofxXmlSettings doc;
        // Writing "" leaves x without a text child, which is why the empty case returns the
        // default -7 rather than 0.
        doc.setValue("p:x", c.text, 0);
        EXPECT_EQ(doc.getValue("p:x", -7, 0), c.want) << '"' << c.text << '"';
    }
}

TEST_F(XmlSettingsTest, GetValueGivesTheDefaultWhereNothingIsAddressed) {
    // Loaded from bytes so the tree holds shapes setValue would not build, such as an element x
    // whose first child is itself an element.
    writeBytes(kFile, "<p><x><b>3</b></x><y>4</y></p><p><y>5</y></p><q>1</q>");
    ASSERT_TRUE(xml.loadFile("SavedShapes.xml"));
    EXPECT_EQ(xml.getValue("p:x", -1, 0), -1);  // first child is an element
    EXPECT_EQ(xml.getValue("p:y", -1, 0), 4);
    EXPECT_EQ(xml.getValue("p:y", -1, 1), 5);
    EXPECT_EQ(xml.getValue("p:y", -1, 2), -1);  // no third p
    EXPECT_EQ(xml.getValue("p:y", -1, -4), 4);  // below 0 counts as 0
    EXPECT_EQ(xml.getValue("p:z", -1, 0), -1);
    EXPECT_EQ(xml.getValue("q", -1, 0), 1);
    EXPECT_EQ(xml.getValue("", -1, 0), -1);
    // Reading creates nothing.
    EXPECT_EQ(xml.toString(),
              "<p>\n    <x>\n        <b>3</b>\n    </x>\n    <y>4</y>\n</p>\n<p>\n    <y>5</y>\n</p>\n<q>1</q>\n");
}

// Other elements are slipped in after every third Point, so an index among Point namesakes differs
// from a position among all children.
TEST_F(XmlSettingsTest, IndexedAccessFindsTheSameElementInAnyOrder) {
    // Two parents, each with Points interleaved with other elements.
    for (int p = 0; p < 2; ++p) {
        xml.addTag("Points");
        ASSERT_TRUE(xml.pushTag("Points", p));
        for (int j = 0; j < 40; ++j) {
            int i = xml.addTag("Point");
            EXPECT_EQ(i, j);
            xml.setValue("Point:x", 100.0 * p + j, i);
            if (j % 3 == 0) xml.addTag("Other");
        }
        xml.popTag();
    }
    // Indices 40 and 41 are past the forty Points, so expectAt expects the default -1 for them.
    auto expectAt = [&](int p, int j) {
        ASSERT_TRUE(xml.pushTag("Points", p));
        EXPECT_EQ(xml.getValue("Point:x", -1, j), j < 40 ? 100.0 * p + j : -1) << p << " " << j;
        xml.popTag();
    };
    std::vector<int> order;
    for (int j = 0; j < 42; ++j) order.push_back(j);
    for (int j = 41; j >= 0; --j) order.push_back(j);
    // 17 and 42 share no factor, so (j * 17) % 42 visits every index 0..41 once in a scattered
    // order; with the ascending and descending runs, the same element must be found whatever read
    // came before.
    for (int j = 0; j < 42; ++j) order.push_back((j * 17) % 42);
    for (int j : order) {
        // Reading the same element twice and then the same index under the other parent checks
        // that one read's result never carries over to another read or to another parent.
        expectAt(0, j);
        expectAt(0, j);
        expectAt(1, j);
    }
    // Replacing content and appending more between reads.
    ASSERT_TRUE(xml.pushTag("Points", 1));
    for (int j = 0; j < 40; ++j) {
        EXPECT_EQ(xml.getValue("Point:x", -1, j), 100.0 + j);
        // An empty text empties Point j but keeps it, so the count stays 40 and later indices
        // still reach the same Points.
        xml.setValue("Point", "", j);  // empties Point j
        EXPECT_EQ(xml.getValue("Point:x", -1, j), -1);
        EXPECT_EQ(xml.getNumTags("Point"), 40);
    }
    // After all forty Points were emptied, appending still counts them: the new one is number 40.
    EXPECT_EQ(xml.addTag("Point"), 40);
    xml.setValue("Point:x", 7.0, 40);
    EXPECT_EQ(xml.getValue("Point:x", -1, 40), 7);
    xml.popTag();
    // Parent 0 must be untouched by the edits made inside parent 1.
    for (int j = 0; j < 40; ++j) expectAt(0, j);
}

// ---- reading and writing -------------------------------------------------

TEST_F(XmlSettingsTest, SavesAndLoadsSeveralTopLevelElementsUnderData) {
    xml.setValue("Animation:Meta:Date", "5/3/2010", 0);
    xml.addTag("Shape");
    // With one Animation at this point, index 1 is past it, so a second Animation is appended
    // after Shape, which gives the order in the expected print.
    xml.setValue("Animation:Meta:Date", "6/3/2010", 1);
    ASSERT_TRUE(xml.saveFile("SavedShapes.xml"));
    const std::string expected =
        "<Animation>\n    <Meta>\n        <Date>5/3/2010</Date>\n    </Meta>\n</Animation>\n"
        "<Shape />\n"
        "<Animation>\n    <Meta>\n        <Date>6/3/2010</Date>\n    </Meta>\n</Animation>\n";
    EXPECT_EQ(readBytes(kFile), expected);
    // Only the saved file is in data afterwards: the save leaves no temporary or second file
    // beside it.
    EXPECT_EQ(namesIn("data"), std::vector<std::string>{"SavedShapes.xml"});

    ofxXmlSettings back;
    ASSERT_TRUE(back.loadFile("SavedShapes.xml"));
    EXPECT_EQ(back.getNumTags("Animation"), 2);
    EXPECT_EQ(back.getNumTags("Shape"), 1);
    EXPECT_EQ(back.toString(), expected);
}

TEST_F(XmlSettingsTest, LoadPutsTheCursorAtTheDocument) {
    // The cursor is pushed into an element of the old tree first, to show that loadFile drops both
    // the old tree and the cursor's level.
    writeBytes(kFile, "<a><b>1</b></a>");
    xml.addTag("old");
    ASSERT_TRUE(xml.pushTag("old"));
    ASSERT_TRUE(xml.loadFile("SavedShapes.xml"));
    EXPECT_EQ(xml.getPushLevel(), 0);
    EXPECT_EQ(xml.getNumTags("a"), 1);
    EXPECT_EQ(xml.getNumTags("old"), 0);
}

// A missing file is not an error to report: the call fails silently, keeps what the document held
// and creates no file.
TEST_F(XmlSettingsTest, AMissingFileLeavesTheDocumentAsItWasAndSaysNothing) {
    xml.addTag("kept");
    bool ok = true;
    std::string out = stdoutOf([&] { ok = xml.loadFile("SavedShapes.xml"); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(out, "");
    EXPECT_EQ(xml.toString(), "<kept />\n");
    EXPECT_FALSE(fs::exists(kFile));
}

TEST_F(XmlSettingsTest, SignatureAndDeclarationAreWrittenBackOnlyWhenTheFileHadThem) {
    struct Case { const char* fixture; bool signature; };
    for (const Case& c : {Case{"bom_and_declaration.xml", true}, Case{"mixed_top_level.xml", false},
                          Case{"two_records.xml", false}}) {
        // Each fixture is saved straight back unchanged, so the saved bytes must equal the file's
        // bytes exactly, signature and declaration included where present.
        const std::string original = placeFixture(c.fixture);
        ofxXmlSettings doc;
        ASSERT_TRUE(doc.loadFile("SavedShapes.xml")) << c.fixture;
        ASSERT_TRUE(doc.saveFile("SavedShapes.xml"));
        const std::string saved = readBytes(kFile);
        EXPECT_EQ(saved, original) << c.fixture;
        // The first three bytes are compared with the UTF-8 signature, and the result must match
        // whether the fixture began with it.
        EXPECT_EQ(saved.compare(0, 3, "\xEF\xBB\xBF") == 0, c.signature) << c.fixture;
    }
    // A document that never read a file is written without either.
    ofxXmlSettings fresh;
    fresh.addTag("a");
    ASSERT_TRUE(fresh.saveFile("SavedShapes.xml"));
    EXPECT_EQ(readBytes(kFile), "<a />\n");
}

TEST_F(XmlSettingsTest, CarriageReturnLineEndsAreReadAsLineEnds) {
    // The values read below come from the first Point of the fixture's second Points, reached
    // across CR LF line ends.
    placeFixture("crlf_line_ends.xml");
    ASSERT_TRUE(xml.loadFile("SavedShapes.xml"));
    ASSERT_TRUE(xml.pushTag("Animation"));
    ASSERT_TRUE(xml.pushTag("Points", 1));
    EXPECT_EQ(xml.getValue("Point:x", -1, 0), 3);
    EXPECT_EQ(xml.getValue("Point:y", -1, 0), 4);
}

TEST_F(XmlSettingsTest, AnEmptyFileIsAnEmptyDocument) {
    // An empty file, one of white space only, and one holding just the UTF-8 signature and a line
    // end all load as an empty document.
    for (const char* text : {"", "  \n\t\r\n", "\xEF\xBB\xBF\n"}) {
        writeBytes(kFile, text);
        ofxXmlSettings doc;
        bool ok = false;
        std::string out = stdoutOf([&] { ok = doc.loadFile("SavedShapes.xml"); });
        EXPECT_TRUE(ok);
        EXPECT_EQ(out, "");
        doc.addTag("a");
        ASSERT_TRUE(doc.saveFile("SavedShapes.xml"));
        // Only the saved file is in data afterwards, so none of these files was taken for
        // unreadable and set aside.
        EXPECT_EQ(namesIn("data"), std::vector<std::string>{"SavedShapes.xml"});
    }
}

// ---- files that cannot be read -------------------------------------------

std::string deeplyNested(int levels) {
    std::string s;
    // Each level adds "<a>" and "</a>", three and four bytes, so seven bytes per level are
    // reserved up front.
    s.reserve(static_cast<size_t>(levels) * 7);
    for (int i = 0; i < levels; ++i) s += "<a>";
    for (int i = 0; i < levels; ++i) s += "</a>";
    return s;
}

struct Unreadable {
    const char* name;
    std::string bytes;
    const char* reason;  // part of the console line
};

// Each case gives the bytes placed as the file and a piece of the console line expected when
// reading fails.
std::vector<Unreadable> unreadableFiles() {
    return {
        {"mismatched tags", readBytes(fixturePath("unreadable_mismatched.xml")), "at line 4"},
        {"cut off mid-record", readBytes(fixturePath("unreadable_cut_off.xml")), "line"},
        {"text after the records", readBytes(fixturePath("unreadable_trailing_text.xml")), "unexpected text at line 19"},
        {"a zero byte", std::string("<a>1</a>\0<b>2</b>\n", 18), "zero byte"},
        {"500,000 levels", deeplyNested(500000), "nested deeper than 256"},
        {"257 levels", deeplyNested(257), "nested deeper than 256"},
    };
}

// Combines the fixture's scratch folder with the parameter, so each case runs in its own folder.
class XmlUnreadableFileTest : public XmlSettingsTest, public ::testing::WithParamInterface<Unreadable> {};

TEST_P(XmlUnreadableFileTest, IsReportedAndKeptByteForByteBeforeTheFirstSave) {
    const Unreadable& u = GetParam();
    writeBytes(kFile, u.bytes);

    ofxXmlSettings doc;
    bool ok = true;
    std::string out = stdoutOf([&] { ok = doc.loadFile("SavedShapes.xml"); });
    EXPECT_FALSE(ok);
    // find returning 0 means the output starts with the file's path and the opening of the reason.
    EXPECT_EQ(out.find("data/SavedShapes.xml cannot be read ("), 0u) << out;
    EXPECT_NE(out.find(u.reason), std::string::npos) << out;
    // Exactly one line end: the failure is reported in a single line.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    EXPECT_EQ(doc.toString(), "");  // nothing half-read
    EXPECT_EQ(doc.getPushLevel(), 0);
    EXPECT_EQ(readBytes(kFile), u.bytes);  // reading alone touches nothing

    doc.addTag("Animation");
    out = stdoutOf([&] { ok = doc.saveFile("SavedShapes.xml"); });
    EXPECT_TRUE(ok);
    // The first save after a failed read moves the old bytes aside under the first free numbered
    // name, then writes the document as a new file.
    EXPECT_EQ(out, "data/SavedShapes.xml could not be read at start-up: kept as data/SavedShapes.xml.unreadable-1\n");
    EXPECT_EQ(readBytes("data/SavedShapes.xml.unreadable-1"), u.bytes);
    EXPECT_EQ(readBytes(kFile), "<Animation />\n");

    // Only the first save sets it aside.
    out = stdoutOf([&] { ok = doc.saveFile("SavedShapes.xml"); });
    EXPECT_TRUE(ok);
    EXPECT_EQ(out, "");
    EXPECT_EQ((namesIn("data")), (std::vector<std::string>{"SavedShapes.xml", "SavedShapes.xml.unreadable-1"}));
}

INSTANTIATE_TEST_SUITE_P(Files, XmlUnreadableFileTest, ::testing::ValuesIn(unreadableFiles()), ByCaseName());

// Numbers 1 and 2 are already taken, so the unreadable file must go to 3, and the two older files
// must keep their bytes.
TEST_F(XmlSettingsTest, AKeptFileIsNeverOverwrittenByTheNextOne) {
    writeBytes("data/SavedShapes.xml.unreadable-1", "first");
    writeBytes("data/SavedShapes.xml.unreadable-2", "second");
    writeBytes(kFile, "<broken>");
    stdoutOf([&] { xml.loadFile("SavedShapes.xml"); });
    std::string out = stdoutOf([&] { EXPECT_TRUE(xml.saveFile("SavedShapes.xml")); });
    EXPECT_NE(out.find("kept as data/SavedShapes.xml.unreadable-3"), std::string::npos) << out;
    EXPECT_EQ(readBytes("data/SavedShapes.xml.unreadable-1"), "first");
    EXPECT_EQ(readBytes("data/SavedShapes.xml.unreadable-2"), "second");
    EXPECT_EQ(readBytes("data/SavedShapes.xml.unreadable-3"), "<broken>");
}

// Not a file: left as it is, never moved aside, and the save does not
// replace it.
TEST_F(XmlSettingsTest, ADirectoryInPlaceOfTheFileIsLeftAsItIs) {
    // A folder takes the file's place, with a file inside so the check below can see that the save
    // left its content alone.
    fs::create_directory(kFile);
    writeBytes("data/SavedShapes.xml/inside", "x");
    std::string out = stdoutOf([&] { EXPECT_FALSE(xml.loadFile("SavedShapes.xml")); });
    EXPECT_EQ(out, "data/SavedShapes.xml is not a regular file: left as it is (a folder)\n");
    xml.addTag("a");
    stdoutOf([&] { EXPECT_FALSE(xml.saveFile("SavedShapes.xml")); });
    EXPECT_EQ(readBytes("data/SavedShapes.xml/inside"), "x");
    // Nothing was added beside the folder: no file set aside and no temporary left.
    EXPECT_EQ(namesIn("data"), std::vector<std::string>{"SavedShapes.xml"});
}

// Each file that could not be read is remembered: none is overwritten by a
// save because another one was read after it.
TEST_F(XmlSettingsTest, EveryUnreadableFileIsKeptAsideBeforeItsFirstSave) {
    // Two different files fail to read one after the other; each must still be set aside at its
    // own first save, each numbering its names on its own, both starting at 1.
    writeBytes("data/a.xml", "<broken a>");
    writeBytes("data/b.xml", "<broken b>");
    stdoutOf([&] {
        EXPECT_FALSE(xml.loadFile("a.xml"));
        EXPECT_FALSE(xml.loadFile("b.xml"));
    });
    xml.addTag("new");
    std::string out = stdoutOf([&] { EXPECT_TRUE(xml.saveFile("a.xml")); });
    EXPECT_EQ(out, "data/a.xml could not be read at start-up: kept as data/a.xml.unreadable-1\n");
    out = stdoutOf([&] { EXPECT_TRUE(xml.saveFile("b.xml")); });
    EXPECT_EQ(out, "data/b.xml could not be read at start-up: kept as data/b.xml.unreadable-1\n");
    EXPECT_EQ(readBytes("data/a.xml.unreadable-1"), "<broken a>");
    EXPECT_EQ(readBytes("data/b.xml.unreadable-1"), "<broken b>");
    EXPECT_EQ(readBytes("data/a.xml"), "<new />\n");
    EXPECT_EQ(readBytes("data/b.xml"), "<new />\n");
}

// Links the kernel does not follow: start-up says that saves fail until the
// link is mended, and they do, writing and moving nothing.
struct LinkChainCase {
    const char* name;
    int links;  // a chain of that many links to a file; 0: a loop of two
};

class XmlLinkChainTest : public XmlSettingsTest, public ::testing::WithParamInterface<LinkChainCase> {};

TEST_P(XmlLinkChainTest, SavesFailUntilTheLinkIsMended) {
    // 0 builds a loop of two links; any other count builds a chain of that many links, ending at
    // data/end.xml.
    const int links = GetParam().links;
    if (links == 0) {
        fs::create_symlink("loop", kFile);
        fs::create_symlink("SavedShapes.xml", "data/loop");
    } else {
        writeBytes("data/end.xml", "<old />\n");
        // Links l1 to l48 each point to the next and l49 to end.xml, so with SavedShapes.xml
        // pointing to l1 there are 50 links in a row, more than the kernel follows; the lookup
        // fails with the same error as the loop.
        for (int i = 1; i < links; ++i)
            fs::create_symlink(i == links - 1 ? "end.xml" : "l" + std::to_string(i + 1), "data/l" + std::to_string(i));
        fs::create_symlink("l1", kFile);
    }
    // Taken before the load, so the check at the end proves that neither the load nor the failed
    // save created, moved or removed any name in data.
    const std::vector<std::string> names = namesIn("data");
    const std::string reason =
        "data/SavedShapes.xml cannot be reached: Too many levels of symbolic links (a loop of links, or more links in "
        "a row than the system follows)";
    std::string out = stdoutOf([&] { EXPECT_FALSE(xml.loadFile("SavedShapes.xml")); });
    EXPECT_EQ(out, reason + ": saves fail until the link is mended\n");
    xml.addTag("new");
    out = stdoutOf([&] { EXPECT_FALSE(xml.saveFile("SavedShapes.xml")); });
    // A failed save repeats the load's reason inside parentheses after the path.
    EXPECT_EQ(out, "Could not save data/SavedShapes.xml (" + reason + ")\n");
    EXPECT_EQ(namesIn("data"), names);
    if (links > 0) {
        // The file at the end of the chain keeps its bytes: the failed save never reached it.
        EXPECT_EQ(readBytes("data/end.xml"), "<old />\n");
    }
}

INSTANTIATE_TEST_SUITE_P(Links, XmlLinkChainTest,
                         ::testing::Values(LinkChainCase{"a loop of two links", 0},
                                           LinkChainCase{"a chain of 50 links", 50}),
                         ByCaseName());

TEST(XmlNestingDepth, CountsElementsAsTheParserWouldSeeThem) {
    struct Case { std::string text; int depth; };
    const std::vector<Case> cases = {
        {"", 0},
        {"<a/>", 1},
        {"<a />", 1},
        {"<a>text</a>", 1},
        {"<a><b><c/></b></a><d/>", 3},
        {"<a><b></b><b><c>1</c></b></a>", 3},
        {"<?xml version=\"1.0\" ?><!-- <a><a><a> --><a/>", 1},
        {"<![CDATA[<a><a>]]><x>", 1},
        {"<!DOCTYPE a><a b='<c><c>' d=\">\"><e/></a>", 2},
        {"<a>1 < 2</a>", 1},  // "<" then a blank is not an element
        {"<_a><\xC3\xA9></\xC3\xA9></_a>", 2},
        {"<a><a><a>", 3},  // never closed: still counted
        {"</a></a><a>", 1},
    };
    for (const Case& c : cases) {
        // Each case is checked against both the guard and the parser's own depth, so the two must
        // agree on every text here.
        EXPECT_EQ(xmlNestingDepth(c.text, 256), c.depth) << c.text;
        EXPECT_EQ(parserDepth(c.text), c.depth) << c.text;
    }
    EXPECT_EQ(xmlNestingDepth(deeplyNested(256), 256), 256);
    // The count stops one past the limit: 100,000 levels give 257 with a limit of 256, and 10
    // levels with a limit of 3 give 4.
    EXPECT_EQ(xmlNestingDepth(deeplyNested(100000), 256), 257);
    EXPECT_EQ(xmlNestingDepth(deeplyNested(10), 3), 4);
}

TEST_F(XmlSettingsTest, NestingUpToTheBoundIsRead) {
    // A file nested exactly MAX_NESTING deep is still read, so the bound refuses only deeper
    // files.
    writeBytes(kFile, deeplyNested(ofxXmlSettings::MAX_NESTING));
    EXPECT_TRUE(xml.loadFile("SavedShapes.xml"));
    EXPECT_TRUE(xml.pushTag("a"));
}

// ---- writes that fail ----------------------------------------------------

TEST_F(XmlSettingsTest, NoDataFolderWritesNothingAndSaysWhy) {
    // With data removed there is no folder to write in; the save must fail rather than create it,
    // as the check on data's existence shows.
    fs::remove_all("data");
    xml.addTag("a");
    bool ok = true;
    std::string out = stdoutOf([&] { ok = xml.saveFile("SavedShapes.xml"); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(out, "Could not save data/SavedShapes.xml (cannot create a file in data: No such file or directory)\n");
    EXPECT_FALSE(fs::exists("data"));
    // The document still holds everything, so a later save writes it.
    fs::create_directory("data");
    EXPECT_TRUE(xml.saveFile("SavedShapes.xml"));
    EXPECT_EQ(readBytes(kFile), "<a />\n");
}

TEST_F(XmlSettingsTest, ADirectoryInTheFilesPlaceAfterStartUpIsNotReplaced) {
    // No file is there at load, so the document never saw a file; the folder appears only
    // afterwards, in the file's place.
    ASSERT_FALSE(xml.loadFile("SavedShapes.xml"));
    fs::create_directory(kFile);
    xml.addTag("a");
    bool ok = true;
    std::string out = stdoutOf([&] { ok = xml.saveFile("SavedShapes.xml"); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(out, "Could not save data/SavedShapes.xml (data/SavedShapes.xml is not a regular file)\n");
    EXPECT_TRUE(fs::is_directory(kFile));
    EXPECT_EQ(namesIn("data"), std::vector<std::string>{"SavedShapes.xml"});  // no temporary left over
}

// What a save does where permissions, links or owners decide. Each case: set
// up as root, then an ordinary user's run loads the file, adds a record,
// saves, makes the fix (when there is one) and saves again, as someone who
// mends the permissions after a failed save would.
struct PermissionCase {
    const char* name;
    std::function<void()> arrange;
    std::function<void()> fix;  // run as the user between the saves
    std::string atLoad, firstSave, secondSave;
    // real names the file that must hold the document at the end, which differs from kFile where
    // the case puts a link there.
    std::string real;  // the file that must hold the document
    std::string final;
    std::string kept;  // data/SavedShapes.xml.unreadable-1, when there must be one
};

std::vector<PermissionCase> permissionCases() {
    // The line expected when the file itself refuses writing.
    const std::string notWritable =
        "Could not save data/SavedShapes.xml (data/SavedShapes.xml is not writable: Permission denied)\n";
    return {
        {"a write-protected file, then made writable", [=] { writeUserFile(kFile, "<old />\n", 0444); },
         [] { chmod(kFile, 0644); }, "", notWritable, "", kFile, "<old />\n<new />\n", ""},
        {"a writable file in a read-only folder",
         [=] {
             // The folder is read-only but the file writable, and both saves succeed: the save
             // writes into the existing file, since no new file could be made in that folder.
             writeUserFile(kFile, "<old />\n", 0644);
             chmod("data", 0555);
         },
         [] {}, "", "", "", kFile, "<old />\n<new />\n", ""},
        {"no file in a read-only folder, then the folder opened", [] { chmod("data", 0555); },
         [] { chmod("data", 0755); }, "",
         "Could not save data/SavedShapes.xml (cannot create a file in data: Permission denied)\n", "", kFile,
         "<new />\n", ""},
        {"the folder closed at start-up, then opened",
         [=] {
             writeUserFile(kFile, "<old />\n", 0644);
             // A closed folder fails the read, so the old bytes are never loaded: after the folder
             // is opened, the second save moves them aside as unreadable-1 and the file holds only
             // the new record.
             chmod("data", 0);
         },
         [] { chmod("data", 0755); },
         "data/SavedShapes.xml cannot be read (Permission denied): left as it is, and kept under a new name at the "
         "next save\n",
         "Could not save data/SavedShapes.xml (data/SavedShapes.xml cannot be reached: Permission denied)\n",
         "data/SavedShapes.xml could not be read at start-up: kept as data/SavedShapes.xml.unreadable-1\n", kFile,
         "<new />\n", "<old />\n"},
        {"a link to a file elsewhere",
         [=] {
             writeUserFile("elsewhere/real.xml", "<old />\n", 0644);
             // The save writes through the link, so the file elsewhere receives both records and
             // the link itself stays a link.
             fs::create_symlink("../elsewhere/real.xml", kFile);
         },
         [] {}, "", "", "", "elsewhere/real.xml", "<old />\n<new />\n", ""},
        {"a dangling link", [] { fs::create_symlink("../elsewhere/real.xml", kFile); }, [] {}, "", "", "",
         "elsewhere/real.xml", "<new />\n", ""},
    };
}

class XmlSettingsPermissions : public UserFolderTest<PermissionCase> {};

TEST_P(XmlSettingsPermissions, SavesKeepLinksAndProtectedFilesAndPendingRecordsReachTheFile) {
    const PermissionCase& c = GetParam();
    c.arrange();
    const bool link = fs::is_symlink(kFile);

    // Load, first save, fix and second save all run as the ordinary user, and their output is
    // joined with "|" so each step's lines are compared in their own place.
    std::string report = runAsOrdinaryUser([&] {
        ofxXmlSettings xml;
        std::string load = stdoutOf([&] { xml.loadFile("SavedShapes.xml"); });
        xml.addTag("new");
        std::string first = stdoutOf([&] { xml.saveFile("SavedShapes.xml"); });
        c.fix();
        std::string second = stdoutOf([&] { xml.saveFile("SavedShapes.xml"); });
        return load + "|" + first + "|" + second;
    });
    // Some cases leave data read-only, so its mode is opened again before the checks.
    chmod("data", 0755);
    EXPECT_EQ(report, c.atLoad + "|" + c.firstSave + "|" + c.secondSave);
    EXPECT_EQ(readBytes(c.real), c.final);
    // The save must leave a link in place as a link and a plain file as a plain file.
    EXPECT_EQ(fs::is_symlink(kFile), link);
    if (!c.kept.empty()) {
        EXPECT_EQ(readBytes("data/SavedShapes.xml.unreadable-1"), c.kept);
    }
    // A file set aside exists only in the case that names its bytes.
    EXPECT_EQ(fs::exists("data/SavedShapes.xml.unreadable-1"), !c.kept.empty());
}

INSTANTIATE_TEST_SUITE_P(Files, XmlSettingsPermissions, ::testing::ValuesIn(permissionCases()), ByCaseName());

// Links the kernel refuses the ordinary user (here: a folder on the way it
// may not search): reported with the kernel's reason, never taken for an
// unreadable file and moved, and saves fail; a file behind a link that only
// refuses to be read is kept aside as any unreadable file.
struct RefusedLinkCase {
    const char* name;
    std::function<void()> arrange;  // as root
    std::string atLoad, atSave;
    std::vector<std::pair<std::string, std::string>> after;  // files and the bytes they must hold
};

std::vector<RefusedLinkCase> refusedLinkCases() {
    // The line for a link the kernel refuses the ordinary user; it must be reported with that
    // reason, not taken for an unreadable file.
    const std::string refused = "data/SavedShapes.xml cannot be reached: Permission denied (the system refuses the "
                                "link, or a folder on its way)";
    auto lockedFolder = [] {
        fs::create_directory("locked");
        // Mode 0700 on a folder created as root, so the ordinary user may not search it and the
        // link through it cannot be followed.
        chmod("locked", 0700);  // root's
    };
    return {
        {"a link into a folder the user may not search",
         [=] {
             lockedFolder();
             writeBytes("locked/real.xml", "<old />\n");
             fs::create_symlink("../locked/real.xml", kFile);
             giveToOrdinaryUser(kFile);
         },
         refused + ": left as it is; saves fail while the system refuses it\n",
         "Could not save data/SavedShapes.xml (" + refused + ")\n", {{"locked/real.xml", "<old />\n"}}},
        {"a link to a link inside such a folder",
         [=] {
             lockedFolder();
             writeUserFile("elsewhere/real.xml", "<old />\n", 0644);
             fs::create_symlink("../elsewhere/real.xml", "locked/link");
             fs::create_symlink("../locked/link", kFile);
             giveToOrdinaryUser(kFile);
         },
         refused + ": left as it is; saves fail while the system refuses it\n",
         "Could not save data/SavedShapes.xml (" + refused + ")\n", {{"elsewhere/real.xml", "<old />\n"}}},
        {"a link to a file the user may not read",
         [] {
             // A root-owned file with mode 0600: the link can be followed, but the ordinary user
             // may not open the file, so it is handled as an unreadable file and kept aside beside
             // its target.
             writeOwnedFile("elsewhere/real.xml", "<old />\n", 0600, 0, 0);
             fs::create_symlink("../elsewhere/real.xml", kFile);
             giveToOrdinaryUser(kFile);
         },
         "data/SavedShapes.xml cannot be read (Permission denied): left as it is, and kept under a new name at the "
         "next save\n",
         "data/SavedShapes.xml could not be read at start-up: kept as @/elsewhere/real.xml.unreadable-1\n",
         {{"elsewhere/real.xml.unreadable-1", "<old />\n"}, {"elsewhere/real.xml", "<new />\n"}}},
    };
}

class XmlRefusedLinks : public UserFolderTest<RefusedLinkCase> {};

TEST_P(XmlRefusedLinks, AreReportedWithTheKernelsReasonAndNeverMoved) {
    // Arranging these files needs root; the test stops at once otherwise.
    ASSERT_EQ(geteuid(), 0u) << kArrangingTakesRoot;
    const RefusedLinkCase& c = GetParam();
    c.arrange();
    char real[PATH_MAX];
    // The message for a file kept behind a link names the resolved absolute path, so the "@" in
    // the expected line is replaced with the scratch folder's real path.
    ASSERT_TRUE(realpath(folder.path.c_str(), real));
    std::string atSave = c.atSave;
    if (atSave.find('@') != std::string::npos) atSave.replace(atSave.find('@'), 1, real);

    std::string report = runAsOrdinaryUser([&] {
        ofxXmlSettings xml;
        std::string load = stdoutOf([&] { xml.loadFile("SavedShapes.xml"); });
        xml.addTag("new");
        return load + "|" + stdoutOf([&] { xml.saveFile("SavedShapes.xml"); });
    });
    EXPECT_EQ(report, c.atLoad + "|" + atSave);
    EXPECT_TRUE(fs::is_symlink(kFile));
    for (const auto& f : c.after) EXPECT_EQ(readBytes(f.first), f.second) << f.first;
    // Nothing kept aside but what the case names.
    for (const char* where : {"data", "locked", "elsewhere"}) {
        for (const std::string& name : namesIn(where)) {
            const std::string path = std::string(where) + "/" + name;
            const bool named = std::any_of(c.after.begin(), c.after.end(), [&](const auto& f) { return f.first == path; });
            EXPECT_TRUE(name.find(".unreadable") == std::string::npos || named) << path;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Links, XmlRefusedLinks, ::testing::ValuesIn(refusedLinkCases()), ByCaseName());

// Root saving over a file of another user leaves it that user's file.
TEST_F(XmlSettingsTest, RootSavingOverAnotherUsersFileKeepsItsOwnerAndMode) {
    ASSERT_EQ(geteuid(), 0u) << kArrangingTakesRoot;
    // The file belongs to the ordinary user with mode 0600, and root saves over it.
    ASSERT_TRUE(writeOwnedFile(kFile, "<old />\n", 0600, ordinaryUser(), ordinaryGroup()));
    ASSERT_TRUE(xml.loadFile("SavedShapes.xml"));
    xml.addTag("new");
    ASSERT_TRUE(xml.saveFile("SavedShapes.xml"));
    struct stat st;
    ASSERT_EQ(stat(kFile, &st), 0);
    EXPECT_EQ(st.st_uid, ordinaryUser());
    EXPECT_EQ(st.st_gid, ordinaryGroup());
    // Owner, group and mode bits must be those of the file before the save, and the bytes are the
    // old record followed by the new one.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(readBytes(kFile), "<old />\n<new />\n");
}

// An unreadable file behind a link is kept aside beside itself, and the link stays.
TEST_F(XmlSettingsTest, AnUnreadableFileBehindALinkIsKeptBesideItself) {
    fs::create_directory("elsewhere");
    writeBytes("elsewhere/real.xml", "<broken>");
    fs::create_symlink("../elsewhere/real.xml", kFile);
    stdoutOf([&] { EXPECT_FALSE(xml.loadFile("SavedShapes.xml")); });
    xml.addTag("a");
    std::string out = stdoutOf([&] { EXPECT_TRUE(xml.saveFile("SavedShapes.xml")); });
    char real[PATH_MAX];
    // The expected message names the real path of the target's folder, since the unreadable file
    // is kept aside beside the target and not beside the link.
    ASSERT_TRUE(realpath("elsewhere", real));
    EXPECT_EQ(out, "data/SavedShapes.xml could not be read at start-up: kept as " + std::string(real) +
                       "/real.xml.unreadable-1\n");
    EXPECT_EQ(readBytes("elsewhere/real.xml.unreadable-1"), "<broken>");
    EXPECT_EQ(readBytes("elsewhere/real.xml"), "<a />\n");
    EXPECT_TRUE(fs::is_symlink(kFile));
}

TEST_F(XmlSettingsTest, AWriteThatFailsHalfwayLeavesTheOldFileWhole) {
    const std::string original = placeFixture("two_records.xml");
    ASSERT_TRUE(xml.loadFile("SavedShapes.xml"));
    // Fifty writes at indices 2 to 51 make the printed text larger than the 4096-byte limit set
    // below, so the write must fail partway.
    for (int i = 0; i < 50; ++i) xml.setValue("Animation:Points:Point:x", 1.0, 2 + i);
    const std::string whole = xml.toString();
    ASSERT_GT(whole.size(), 4096u);

    bool ok = true;
    std::string out;
    {
        // The limit lives only in this block, so the later save runs without it.
        FileSizeLimit limit(4096);
        out = stdoutOf([&] { ok = xml.saveFile("SavedShapes.xml"); });
    }
    EXPECT_FALSE(ok);
    // The error comes from the write itself; the save reports it and leaves the old file whole,
    // with no temporary left beside it.
    EXPECT_EQ(out, "Could not save data/SavedShapes.xml (cannot write data/SavedShapes.xml: File too large)\n");
    EXPECT_EQ(readBytes(kFile), original);
    EXPECT_EQ(namesIn("data"), std::vector<std::string>{"SavedShapes.xml"});

    // The failed save kept the document whole, so with the limit gone the whole text is written.
    EXPECT_TRUE(xml.saveFile("SavedShapes.xml"));
    EXPECT_EQ(readBytes(kFile), whole);
}

}  // namespace
