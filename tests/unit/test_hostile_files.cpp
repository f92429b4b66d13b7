// Files the fuzzers found harmful, as the editor meets them at start-up: it
// must start, load, draw and save without reading past any buffer (the
// sanitizer build turns such a read into a failure).

#include "headless_fixture.h"
#include "scratch_env.h"
#include "testApp.h"

#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string fixture(const std::string& name) {
    std::ifstream in(std::string(QF_SOURCE_DIR) + "/tests/unit/fixtures/hostile/" + name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class HostileFileTest : public HeadlessTest {};

TEST_F(HostileFileTest, StartLoadDrawAndSaveOnEachFile) {
    // utf8_lead_bytes_at_end.xml: a UTF-8 document whose text ends in lead
    // bytes of multi-byte sequences that never finish.
    for (const char* name : {"utf8_lead_bytes_at_end.xml"}) {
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
        EXPECT_EQ(app->xml.getNumTags("Animation"), 1) << name << ": the unreadable file leaves an empty document";
        ofLoop::runExitHandler();
        ofLoop::reset();
        ofSetupOpenGL(&window, 1280, 720, OF_WINDOW);
    }
}

}  // namespace
