// Files the fuzzers found harmful, as the editor meets them at start-up: it
// must start, load, draw and save without reading past any buffer (the
// sanitizer build turns such a read into a failure).

#include "fixtures/data_folder.h"
#include "headless_fixture.h"
#include "param_name.h"
#include "ofxXmlNesting.h"
#include "support/parser_depth.h"
#include "testApp.h"

#include <memory>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string fixture(const std::string& name) { return readBytes(fixturePath("hostile/" + name)); }

// The editor started in a fresh folder on one such file, the help screen
// taken away; standard output off.
class HostileFileTest : public HeadlessInFolderTest {
protected:
    testApp* startOn(const std::string& content) {
        writeBytes("data/SavedShapes.xml", content);
        quiet = std::make_unique<QuietStdout>();
        testApp* app = start(new testApp);
        window.frame();
        window.keyPress('h');
        return app;
    }
    // The same, with what start-up printed.
    testApp* startOn(const std::string& content, std::string& printed) {
        writeBytes("data/SavedShapes.xml", content);
        testApp* app = nullptr;
        printed = stdoutOf([&] {
            app = start(new testApp);
            window.frame();
        });
        quiet = std::make_unique<QuietStdout>();
        window.keyPress('h');
        return app;
    }
    void TearDown() override {
        HeadlessInFolderTest::TearDown();
        quiet.reset();
    }

    std::unique_ptr<QuietStdout> quiet;
};

struct HostileFile {
    const char* name;
};

// utf8_lead_bytes_at_end.xml: a UTF-8 document whose text ends in lead bytes
// of multi-byte sequences that never finish.
// utf8_declaration_lead_bytes.xml: a signed UTF-8 document whose declaration
// holds lead bytes, so that a closing quote printed after them would be
// stepped over when read again.
const HostileFile kHostileFiles[] = {{"utf8_lead_bytes_at_end.xml"}, {"utf8_declaration_lead_bytes.xml"}};

class HostileFileRunTest : public HostileFileTest, public ::testing::WithParamInterface<HostileFile> {};

TEST_P(HostileFileRunTest, StartLoadDrawAndSave) {
    const std::string content = fixture(GetParam().name);
    ASSERT_FALSE(content.empty());
    testApp* app = startOn(content);
    window.keyPress('L');
    window.frame();
    window.keyPress('S');
    EXPECT_EQ(app->startShape.size(), app->endShape.size());
    EXPECT_EQ(app->xml.getPushLevel(), 0);
    EXPECT_LE(app->xml.getNumTags("Animation"), 1);
    // Whatever the save wrote reads back, at the next start, as what was saved.
    const int saved = app->xml.getNumTags("Animation");
    ofxXmlSettings next;
    EXPECT_TRUE(next.loadFile("SavedShapes.xml"));
    EXPECT_EQ(next.getNumTags("Animation"), saved);
}

INSTANTIATE_TEST_SUITE_P(Files, HostileFileRunTest, ::testing::ValuesIn(kHostileFiles), ByCaseName());

// Declarations TinyXML reads without an error while the records after them
// vanish from the document: one whose value runs on over the records (its
// printed form would read back as other records), and one with a name but
// no value (the parser gives up there without a word). Such a file is kept
// aside untouched, and the save writes a file that reads back as exactly
// what the document holds.
class HostileDeclarationTest : public HostileFileTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(HostileDeclarationTest, AFileTinyXmlCannotWriteBackIsKeptAsideNotOverwritten) {
    const std::string content = fixture(GetParam());
    ASSERT_FALSE(content.empty());
    testApp* app = startOn(content);
    window.keyPress('S');

    EXPECT_EQ(readBytes("data/SavedShapes.xml.unreadable-1"), content);

    TiXmlDocument written;
    ASSERT_TRUE(written.LoadFile("data/SavedShapes.xml"));
    int records = 0;
    for (TiXmlElement* e = written.FirstChildElement("Animation"); e; e = e->NextSiblingElement("Animation")) ++records;
    EXPECT_EQ(records, 1);
    EXPECT_EQ(app->xml.getNumTags("Animation"), 1);
}

INSTANTIATE_TEST_SUITE_P(Files, HostileDeclarationTest,
                         ::testing::Values("declaration_swallows_records.xml",
                                           "declaration_without_a_value_swallows_records.xml"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return caseName(std::string(info.param).substr(0, std::strlen(info.param) - 4));
                         });

// ---- nesting ----------------------------------------------------------

const std::string kSignature = "\xEF\xBB\xBF";
const std::vector<ofxPoint2f> kFourPoints = {ofxPoint2f(0, -1), ofxPoint2f(1, -1), ofxPoint2f(1, 1), ofxPoint2f(0, 1)};
const char kTooDeep[] = "data/SavedShapes.xml cannot be read (elements nested deeper than 256 levels)";

std::string repeated(const std::string& s, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += s;
    return out;
}

std::string nested(int levels, const std::string& inside) {
    return repeated("<a>", levels) + inside + repeated("</a>", levels);
}

// TinyXML ends this declaration at the first ">" past its quoted value, past
// "<!--<a": a reading that ends it at the quoted ">" takes the rest for one
// comment.
const std::string kGreaterInDeclaration = "<?xml version=\">\"<!--";
// In UTF-8, TinyXML takes the quote after a 4-byte lead byte as part of the
// character, so the value runs on to the next quote.
const std::string kLeadByteBeforeQuote = kSignature + "<a b=\"\xF0\"<!--\">";

struct HostileNesting {
    const char* name;
    std::string text;
};

// Files that got past the nesting limit: at 40,000 levels start-up crashed
// (the parser ran out of stack), 10,000 took seconds and a gigabyte, and 259
// were read, saved, and refused at the next start.
std::vector<HostileNesting> hostileNesting() {
    return {
        {"a greater-than sign quoted in the declaration, then 40,000 levels", kGreaterInDeclaration + repeated("<a>", 40000)},
        {"a greater-than sign quoted in the declaration, then 259 levels closed",
         kGreaterInDeclaration + "<a>" + nested(259, "")},
        {"a lead byte before a closing quote, then 40,000 levels", kLeadByteBeforeQuote + repeated("<a>", 40000)},
        {"a lead byte before a closing quote, then 10,000 levels", kLeadByteBeforeQuote + repeated("<a>", 10000)},
        {"a lead byte before a closing quote, then 259 levels closed", kLeadByteBeforeQuote + nested(259, "</a>")},
    };
}

class HostileNestingTest : public HostileFileTest, public ::testing::WithParamInterface<HostileNesting> {};

TEST_P(HostileNestingTest, IsRefusedAndTheEditorStartsWithTheFourPointOutline) {
    const std::string& text = GetParam().text;
    std::string printed;
    testApp* app = startOn(text, printed);
    EXPECT_NE(printed.find(kTooDeep), std::string::npos) << printed;
    EXPECT_EQ(app->startShape, kFourPoints);
    EXPECT_EQ(app->endShape, kFourPoints);
    EXPECT_EQ(app->xml.getNumTags("a"), 0);

    // The save keeps the file aside as it was and writes one the next start reads.
    window.keyPress('S');
    EXPECT_EQ(readBytes("data/SavedShapes.xml.unreadable-1"), text);
    ofxXmlSettings next;
    EXPECT_TRUE(next.loadFile("SavedShapes.xml"));
    EXPECT_EQ(next.getNumTags("Animation"), 1);
}

INSTANTIATE_TEST_SUITE_P(Files, HostileNestingTest, ::testing::ValuesIn(hostileNesting()), ByCaseName());

struct AtTheLimit {
    const char* name;
    std::string text;
    bool read;
};

std::vector<AtTheLimit> atTheLimit() {
    return {
        {"256 levels", nested(256, ""), true},
        {"257 levels", nested(257, ""), false},
        {"255 levels around an empty element", nested(255, "<b/>"), true},
        {"256 levels around an empty element", nested(256, "<b/>"), false},
        {"256 levels behind a greater-than sign quoted in the declaration", kGreaterInDeclaration + "<a>" + nested(256, ""), true},
        {"257 levels behind a greater-than sign quoted in the declaration", kGreaterInDeclaration + "<a>" + nested(257, ""), false},
    };
}

class NestingAtTheLimitTest : public HostileFileTest, public ::testing::WithParamInterface<AtTheLimit> {};

// A file read at start-up is read again at the next start after a save, at
// the depth TinyXML parses from what was saved.
TEST_P(NestingAtTheLimitTest, UpTo256LevelsAreReadAndWhatIsSavedIsReadAgain) {
    const AtTheLimit& c = GetParam();
    std::string printed;
    testApp* app = startOn(c.text, printed);
    EXPECT_EQ(printed.find(kTooDeep) != std::string::npos, !c.read) << printed;
    EXPECT_EQ(app->xml.getNumTags("a"), c.read ? 1 : 0);
    EXPECT_EQ(app->startShape, kFourPoints);

    window.keyPress('S');
    const std::string saved = readBytes("data/SavedShapes.xml");
    EXPECT_EQ(xmlNestingDepth(saved, 256), parserDepth(saved));
    ofxXmlSettings next;
    EXPECT_TRUE(next.loadFile("SavedShapes.xml"));
    EXPECT_EQ(next.getNumTags("a"), c.read ? 1 : 0);
    EXPECT_EQ(next.getNumTags("Animation"), 1);
}

INSTANTIATE_TEST_SUITE_P(Files, NestingAtTheLimitTest, ::testing::ValuesIn(atTheLimit()), ByCaseName());

}  // namespace
