// Files the fuzzers found harmful, as the editor meets them at start-up: it
// must start, load, draw and save without reading past any buffer (the
// sanitizer build turns such a read into a failure).

#include "fixtures/data_folder.h"
#include "headless_fixture.h"
#include "param_name.h"
#include "testApp.h"

#include <memory>
#include <string>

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

// A declaration whose value runs on over the records: TinyXML reads the file
// without an error, but its printed form would read back as other records.
// Such a file is kept aside untouched, and the save writes a file that reads
// back as exactly what the document holds.
TEST_F(HostileFileTest, AFileTinyXmlCannotWriteBackIsKeptAsideNotOverwritten) {
    const std::string content = fixture("declaration_swallows_records.xml");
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

}  // namespace
