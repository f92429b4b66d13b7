// Files the fuzzers found harmful, as the editor meets them at start-up: it
// must start, load, draw and save without reading past any buffer (the
// sanitizer build turns such a read into a failure).

#include "fixtures/data_folder.h"
#include "headless_fixture.h"
#include "testApp.h"

#include <fstream>
#include <string>

namespace {

std::string fixture(const std::string& name) { return readBytes(fixturePath("hostile/" + name)); }

class HostileFileTest : public HeadlessTest {};

TEST_F(HostileFileTest, StartLoadDrawAndSaveOnEachFile) {
    // utf8_lead_bytes_at_end.xml: a UTF-8 document whose text ends in lead
    // bytes of multi-byte sequences that never finish.
    // utf8_declaration_lead_bytes.xml: a signed UTF-8 document whose
    // declaration holds lead bytes, so that a closing quote printed after
    // them would be stepped over when read again.
    for (const char* name : {"utf8_lead_bytes_at_end.xml", "utf8_declaration_lead_bytes.xml"}) {
        std::string content = fixture(name);
        ASSERT_FALSE(content.empty()) << name;
        ScratchFolder folder;
        ASSERT_FALSE(folder.path.empty());
        std::ofstream("data/SavedShapes.xml", std::ios::binary) << content;
        QuietStdout quiet;
        auto* app = start(new testApp);
        window.frame();
        window.keyPress('h');
        window.keyPress('L');
        window.frame();
        window.keyPress('S');
        EXPECT_EQ(app->startShape.size(), app->endShape.size()) << name;
        EXPECT_EQ(app->xml.getPushLevel(), 0) << name;
        EXPECT_LE(app->xml.getNumTags("Animation"), 1) << name;
        // Whatever the save wrote reads back, at the next start, as what was saved.
        const int saved = app->xml.getNumTags("Animation");
        ofxXmlSettings next;
        EXPECT_TRUE(next.loadFile("SavedShapes.xml")) << name;
        EXPECT_EQ(next.getNumTags("Animation"), saved) << name;
        ofLoop::runExitHandler();
        ofLoop::reset();
        ofSetupOpenGL(&window, 1280, 720, OF_WINDOW);
    }
}

}  // namespace

namespace {

// A declaration whose value runs on over the records: TinyXML reads the file
// without an error, but its printed form would read back as other records.
// Such a file is kept aside untouched, and the save writes a file that reads
// back as exactly what the document holds.
TEST_F(HostileFileTest, AFileTinyXmlCannotWriteBackIsKeptAsideNotOverwritten) {
    const std::string content = fixture("declaration_swallows_records.xml");
    ASSERT_FALSE(content.empty());
    ScratchFolder folder;
    ASSERT_FALSE(folder.path.empty());
    std::ofstream("data/SavedShapes.xml", std::ios::binary) << content;
    QuietStdout quiet;
    auto* app = start(new testApp);
    window.frame();
    window.keyPress('h');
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
