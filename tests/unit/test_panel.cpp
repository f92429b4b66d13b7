// The settings panel: the slider and toggle rules, the header's buttons and
// the settings file, on the editor's own panel and on small panels of its own.

#include "headless_fixture.h"
#include "param_name.h"
#include "support/file_bytes.h"
#include "support/stdout_capture.h"
#include "ofFileUtils.h"
#include "ofGraphics.h"
#include "testApp.h"

#include <tinyxml.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

size_t countOf(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The panel's own console lines; the editor prints lines of its own meanwhile.
std::string panelLines(const std::string& out) {
    std::istringstream in(out);
    std::string line, kept;
    while (std::getline(in, line)) {
        if (line.rfind("ofxSimpleGuiToo", 0) == 0) kept += line + "\n";
    }
    return kept;
}

const std::string kSavedLine = "ofxSimpleGuiToo::saveToXML( ofxSimpleGuiToo.xml )\n";

// The editor in a fresh folder (with data/ unless asked not to), past its first frame.
class PanelTest : public HeadlessInFolderTest {
protected:
    // Starts the editor with the help screen taken away, one frame drawn.
    testApp* startEditor(bool hideHelp = true) {
        app = start(new testApp);
        if (hideHelp) app->showHelp = false;
        frame();
        return app;
    }

    // One display turn and one idle turn: the GLUT loop draws, then updates,
    // then delivers the input that came meanwhile. The editor's draw shows the
    // panel whenever it is visible and the help screen is down.
    void frame() {
        window.display();
        window.idle();
        bool shown = app->gui.control("Save Settings")->reactsToMouse();
        EXPECT_EQ(shown, !app->showHelp && app->gui.isVisible());
    }

    ofxSimpleGuiControl& control(const std::string& label) {
        ofxSimpleGuiControl* c = app->gui.control(label);
        EXPECT_NE(c, nullptr) << label;
        return *c;
    }
    int centreX(const ofxSimpleGuiControl& c) { return static_cast<int>(c.left() + c.width() / 2); }
    int centreY(const ofxSimpleGuiControl& c) { return static_cast<int>(c.top() + c.height() / 2); }
    // The x at fraction t along a slider's bar.
    int barX(const ofxSimpleGuiControl& c, double t) {
        const double inset = ofxSimpleGuiLayout::kTextInset;
        return static_cast<int>(c.left() + inset + t * (c.width() - 2 * inset) + 0.5);
    }
    void click(const ofxSimpleGuiControl& c) {
        window.mousePress(centreX(c), centreY(c));
        window.mouseRelease(centreX(c), centreY(c));
    }

    // The text of this frame that starts with the prefix, or "" if none.
    std::string shownText(const std::string& prefix) {
        for (const ofPrimitive& p : ofGetFrameDrawList().primitives) {
            if (p.kind == ofPrimitiveKind::Text && p.text.compare(0, prefix.size(), prefix) == 0) return p.text;
        }
        return std::string();
    }

    // Starts capturing standard output; panelOutput() ends it.
    void capture() { captured = std::make_unique<CapturedStdout>(); }
    std::string panelOutput() {
        std::string out = captured ? captured->text() : "(nothing captured)";
        captured.reset();
        return panelLines(out);
    }

    testApp* app = nullptr;
    std::unique_ptr<CapturedStdout> captured;
};

// The file written from page 1 with every setting at its start value.
const char* kStartFile =
    "<options>\n"
    "    <doDraw>1</doDraw>\n"
    "    <doAutoSave>0</doAutoSave>\n"
    "    <currentPage>1</currentPage>\n"
    "</options>\n"
    "<controls>\n"
    "    <SliderInt_Zoom>\n"
    "        <name>Zoom</name>\n"
    "        <value>100</value>\n"
    "    </SliderInt_Zoom>\n"
    "    <Toggle_Fill_Shape>\n"
    "        <name>Fill Shape</name>\n"
    "        <value>0</value>\n"
    "    </Toggle_Fill_Shape>\n"
    "    <Toggle_Draw_Handles>\n"
    "        <name>Draw Handles</name>\n"
    "        <value>1</value>\n"
    "    </Toggle_Draw_Handles>\n"
    "    <Toggle_Draw_Points>\n"
    "        <name>Draw Points</name>\n"
    "        <value>1</value>\n"
    "    </Toggle_Draw_Points>\n"
    "    <Toggle_Snap_First_and_Last_Points>\n"
    "        <name>Snap First &amp; Last Points</name>\n"
    "        <value>1</value>\n"
    "    </Toggle_Snap_First_and_Last_Points>\n"
    "    <Toggle_Draw_Grid>\n"
    "        <name>Draw Grid</name>\n"
    "        <value>1</value>\n"
    "    </Toggle_Draw_Grid>\n"
    "    <Toggle_Snap_to_Grid>\n"
    "        <name>Snap to Grid</name>\n"
    "        <value>0</value>\n"
    "    </Toggle_Snap_to_Grid>\n"
    "    <SliderInt_Grid_Size>\n"
    "        <name>Grid Size</name>\n"
    "        <value>10</value>\n"
    "    </SliderInt_Grid_Size>\n"
    "    <SliderFloat_Animation_Speed>\n"
    "        <name>Animation Speed</name>\n"
    "        <value>0.500000</value>\n"
    "    </SliderFloat_Animation_Speed>\n"
    "    <Toggle_Play>\n"
    "        <name>Play</name>\n"
    "        <value>0</value>\n"
    "    </Toggle_Play>\n"
    "    <SliderFloat_Animation_Stage>\n"
    "        <name>Animation Stage</name>\n"
    "        <value>0.000000</value>\n"
    "    </SliderFloat_Animation_Stage>\n"
    "</controls>\n";

TEST_F(PanelTest, SaveSettingsWritesTheWholeFileOncePerPress) {
    startEditor();
    auto& save = control("Save Settings");
    capture();
    window.mousePress(centreX(save), centreY(save));
    EXPECT_FALSE(ofFileExists("data/ofxSimpleGuiToo.xml"));  // written at the update, not at the press
    frame();
    frame();
    window.mouseRelease(centreX(save), centreY(save));
    frame();
    std::string out = panelOutput();
    EXPECT_EQ(out, kSavedLine);
    std::string text = readBytes("data/ofxSimpleGuiToo.xml");
    EXPECT_EQ(text, kStartFile);
    EXPECT_FALSE(ofFileExists("data/ofxSimpleGuiToo.xml.bak"));

    // The file reads back: the name keeps its ampersand.
    TiXmlDocument doc;
    doc.Parse(text.c_str());
    ASSERT_FALSE(doc.Error()) << doc.ErrorDesc();
    TiXmlElement* snap = doc.FirstChildElement("controls")->FirstChildElement("Toggle_Snap_First_and_Last_Points");
    ASSERT_NE(snap, nullptr);
    EXPECT_STREQ(snap->FirstChildElement("name")->GetText(), "Snap First & Last Points");

    // A press and release with no update between them writes nothing.
    capture();
    click(save);
    frame();
    EXPECT_EQ(panelOutput(), "");
}

class PanelBackupHeldTest : public PanelTest, public ::testing::WithParamInterface<int> {};

TEST_P(PanelBackupHeldTest, BackupHeldWritesBothFilesEveryFrame) {
    const int n = GetParam();
    startEditor();
    auto& backup = control("Backup XML");
    capture();
    window.mousePress(centreX(backup), centreY(backup));
    for (int i = 0; i < n; ++i) {
        app->zoom = 200 + i;  // each write sees the zoom of its own frame
        frame();
        const std::string value = "<value>" + std::to_string(200 + i) + "</value>";
        EXPECT_NE(readBytes("data/ofxSimpleGuiToo.xml").find(value), std::string::npos) << i;
        EXPECT_NE(readBytes("data/ofxSimpleGuiToo.xml.bak").find(value), std::string::npos) << i;
    }
    window.mouseRelease(centreX(backup), centreY(backup));
    frame();
    std::string out = panelOutput();
    EXPECT_EQ(countOf(out, kSavedLine), static_cast<size_t>(n)) << out;
    EXPECT_EQ(out.size(), n * kSavedLine.size()) << out;
    std::string main = readBytes("data/ofxSimpleGuiToo.xml");
    EXPECT_EQ(readBytes("data/ofxSimpleGuiToo.xml.bak"), main);
    EXPECT_NE(main.find("<value>" + std::to_string(200 + n - 1) + "</value>"), std::string::npos) << main;
}

INSTANTIATE_TEST_SUITE_P(Frames, PanelBackupHeldTest, ::testing::Values(1, 4),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "Frames"; });

// A button's request through a script of steps, one character each:
//   P press on the button      R release on the button   r release elsewhere
//   u one frame (draw, then the panel's update)
//   T Tab (panel hidden / shown)   H "H" (help screen up)   x any key (help down)
// writes: per step, whether the settings file was written in it ('1') or
// not ('0'); "Backup XML" writes its copy at the same steps, "Save Settings"
// never. Each write prints the save line once.
struct RequestCase {
    const char* name;
    const char* button;
    const char* steps;
    const char* writes;
};

const RequestCase kRequestCases[] = {
    {"Save Settings released on it after an update", "Save Settings", "PuRuu", "01000"},
    {"Save Settings held over several updates writes once", "Save Settings", "PuuuRu", "010000"},
    {"Save Settings released on it before an update writes nothing", "Save Settings", "PRuu", "0000"},
    {"Save Settings released elsewhere before an update writes at the next", "Save Settings", "Pruu", "0010"},
    {"Save Settings released elsewhere after an update", "Save Settings", "Puruu", "01000"},
    {"Save Settings hidden before an update writes once shown", "Save Settings", "PTruTuu", "0000010"},
    {"Save Settings help screen up released on it", "Save Settings", "PHRuxu", "000000"},
    {"Save Settings help screen up released elsewhere", "Save Settings", "PHruxu", "000100"},
    {"Backup XML held three updates released on it", "Backup XML", "PuuuRuu", "0111000"},
    {"Backup XML released on it before an update writes nothing", "Backup XML", "PRuu", "0000"},
    {"Backup XML released elsewhere goes on until a release on it", "Backup XML", "PuruuRuu", "01011000"},
    {"Backup XML hidden during the hold resumes when shown", "Backup XML", "PuTuurTuuRu", "01000001100"},
    {"Backup XML release where it was while hidden is not heard", "Backup XML", "PuTRuTuRu", "010000100"},
    {"Backup XML help screen up released on it", "Backup XML", "PuHuRuxu", "01010000"},
    {"Backup XML help screen up released elsewhere goes on", "Backup XML", "PuHuruxuRu", "0101010100"},
};

class PanelRequestTest : public PanelTest, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(PanelRequestTest, WritesAtTheUpdatesTheRequestIsSetFor) {
    const RequestCase& c = GetParam();
    ASSERT_EQ(std::strlen(c.steps), std::strlen(c.writes)) << c.name;
    const bool backup = std::string(c.button) == "Backup XML";
    startEditor();
    auto& button = control(c.button);
    const int bx = centreX(button), by = centreY(button);
    auto key = [&](int k) {
        window.keyPress(k);
        window.keyRelease(k);
    };
    size_t mainWrites = 0, copyWrites = 0, expectedWrites = 0;
    for (size_t i = 0; c.steps[i]; ++i) {
        capture();
        switch (c.steps[i]) {
            case 'P': window.mousePress(bx, by); break;
            case 'R': window.mouseRelease(bx, by); break;
            case 'r': window.mouseRelease(640, 600); break;
            case 'u': frame(); break;
            case 'T': key(9); break;
            case 'H': key('H'); break;
            case 'x': key('x'); break;
            default: FAIL() << "unknown step " << c.steps[i];
        }
        const bool wrote = c.writes[i] == '1';
        const std::string at = std::string(c.steps, i + 1);
        EXPECT_EQ(panelOutput(), wrote ? kSavedLine : "") << "after " << at;
        const bool mainThere = ofFileExists("data/ofxSimpleGuiToo.xml");
        const bool copyThere = ofFileExists("data/ofxSimpleGuiToo.xml.bak");
        EXPECT_EQ(mainThere, wrote) << "after " << at;
        EXPECT_EQ(copyThere, wrote && backup) << "after " << at;
        if (copyThere) {
            EXPECT_EQ(readBytes("data/ofxSimpleGuiToo.xml.bak"), readBytes("data/ofxSimpleGuiToo.xml")) << at;
        }
        mainWrites += mainThere;
        copyWrites += copyThere;
        expectedWrites += wrote;
        std::remove("data/ofxSimpleGuiToo.xml");
        std::remove("data/ofxSimpleGuiToo.xml.bak");
    }
    EXPECT_EQ(mainWrites, expectedWrites);
    EXPECT_EQ(copyWrites, backup ? expectedWrites : 0u);
    // Every release ended the pressed look.
    EXPECT_FALSE(dynamic_cast<ofxSimpleGuiButton&>(button).held());
}

INSTANTIATE_TEST_SUITE_P(Scripts, PanelRequestTest, ::testing::ValuesIn(kRequestCases), ByCaseName());

TEST_F(PanelTest, AutoSaveWritesAtEveryReleaseAndVisibilityChangeWhileShown) {
    startEditor();
    auto& autoSave = control("Auto Save");

    capture();
    click(autoSave);  // switching it on writes at the release of that click
    EXPECT_EQ(panelOutput(), kSavedLine);
    EXPECT_NE(readBytes("data/ofxSimpleGuiToo.xml").find("<doAutoSave>1</doAutoSave>"), std::string::npos);

    frame();
    capture();
    window.mousePress(640, 260);  // on the outline, far from the panel
    window.mouseRelease(640, 260);
    EXPECT_EQ(panelOutput(), kSavedLine);

    // Hiding writes doDraw 0; releases while hidden write nothing; showing writes doDraw 1.
    struct Step { const char* what; std::function<void()> act; std::string out; const char* doDraw; };
    std::vector<Step> steps = {
        {"hide", [&] { app->gui.toggleVisible(); }, kSavedLine, "<doDraw>0</doDraw>"},
        {"release while hidden", [&] { frame(); window.mousePress(640, 260); window.mouseRelease(640, 260); }, "",
         "<doDraw>0</doDraw>"},
        {"show", [&] { app->gui.toggleVisible(); }, kSavedLine, "<doDraw>1</doDraw>"},
        {"show again", [&] { app->gui.setVisible(true); }, "", "<doDraw>1</doDraw>"},
    };
    for (auto& s : steps) {
        capture();
        s.act();
        EXPECT_EQ(panelOutput(), s.out) << s.what;
        EXPECT_NE(readBytes("data/ofxSimpleGuiToo.xml").find(s.doDraw), std::string::npos) << s.what;
    }

    // Switching it off writes nothing, and later releases neither.
    frame();
    capture();
    click(autoSave);
    frame();
    window.mousePress(640, 260);
    window.mouseRelease(640, 260);
    EXPECT_EQ(panelOutput(), "");
}

TEST_F(PanelTest, FailedWriteSaysSoAndCreatesNothing) {
    startEditor();
    ASSERT_EQ(rmdir("data"), 0);
    auto& save = control("Save Settings");
    capture();
    window.mousePress(centreX(save), centreY(save));
    frame();
    window.mouseRelease(centreX(save), centreY(save));
    std::string out = panelOutput();
    EXPECT_EQ(out.find("saveToXML"), std::string::npos) << out;
    EXPECT_EQ(countOf(out, "\n"), 1u) << out;
    EXPECT_EQ(out.rfind("ofxSimpleGuiToo: could not save data/ofxSimpleGuiToo.xml: ", 0), 0u) << out;
    EXPECT_NE(out.find("No such file or directory"), std::string::npos) << out;
    EXPECT_FALSE(ofFileExists("data"));
}

TEST_F(PanelTest, ExistingFileIsReplacedWhole) {
    startEditor();
    writeBytes("data/ofxSimpleGuiToo.xml", std::string(20000, 'x'));
    auto& save = control("Save Settings");
    capture();
    window.mousePress(centreX(save), centreY(save));
    frame();
    window.mouseRelease(centreX(save), centreY(save));
    panelOutput();
    EXPECT_EQ(readBytes("data/ofxSimpleGuiToo.xml"), kStartFile);
}

TEST_F(PanelTest, SlidersShowTheirFieldWithSixDecimals) {
    startEditor();
    struct Case { const char* text; int page; };
    for (Case c : {Case{"Zoom: 100.000000", 1}, Case{"Grid Size: 10.000000", 1},
                   Case{"Animation Speed: 0.500000", 2}, Case{"Animation Stage: 0.000000", 2}}) {
        app->gui.setPage(c.page);
        frame();
        std::string label = std::string(c.text).substr(0, std::string(c.text).find(':') + 1);
        EXPECT_EQ(shownText(label), c.text);
    }
    EXPECT_EQ(shownText("2: Animation"), "2: Animation");
    EXPECT_EQ(shownText("FPS: "), "FPS: " + ofToString(ofGetFrameRate(), 7));
}

TEST_F(PanelTest, ZoomSetByTheProgramShowsAndStaysUntilDragged) {
    startEditor();
    app->zoom = 472;
    for (int i = 0; i < 3; ++i) {
        frame();
        EXPECT_EQ(shownText("Zoom: "), "Zoom: 472.000000");
        EXPECT_EQ(app->zoom, 472);
    }
    auto& zoom = control("Zoom");
    // A press at the middle of the bar: 20 + 0.5 * 380; the field follows at the next draw.
    window.mousePress(barX(zoom, 0.5), centreY(zoom));
    EXPECT_EQ(app->zoom, 472);
    frame();
    EXPECT_EQ(app->zoom, 210);
    // Dragged past the right end: held at the maximum. The update after the
    // drag reads the mouse; the draw after that writes the field.
    window.mouseDrag(barX(zoom, 1.0) + 300, centreY(zoom));
    frame();
    EXPECT_EQ(app->zoom, 210);
    frame();
    EXPECT_EQ(app->zoom, 400);
    EXPECT_EQ(shownText("Zoom: "), "Zoom: 400.000000");
    window.mouseRelease(barX(zoom, 1.0) + 300, centreY(zoom));
    // After the release the mouse no longer moves it.
    window.mouseMove(barX(zoom, 0.0), centreY(zoom));
    frame();
    EXPECT_EQ(app->zoom, 400);
}

TEST_F(PanelTest, AnimationStageSliderFollowsTheFieldEveryFrame) {
    startEditor();
    app->gui.setPage(2);
    frame();
    for (float stage : {0.5f, 1.0f, 1.5f, 37.25f, 99.5f, 0.0f}) {
        app->animationStage = stage;
        frame();
        char buf[64];
        std::snprintf(buf, sizeof buf, "Animation Stage: %f", static_cast<double>(stage));
        EXPECT_EQ(shownText("Animation Stage: "), buf);
        EXPECT_EQ(app->animationStage, stage);
    }
    // Dragging sets the stage; after the release the program's value rules again.
    auto& stage = control("Animation Stage");
    window.mousePress(barX(stage, 0.5), centreY(stage));
    frame();
    EXPECT_EQ(app->animationStage, 50.0f);
    window.mouseRelease(barX(stage, 0.5), centreY(stage));
    app->animationStage = 26.0f;
    frame();
    EXPECT_EQ(app->animationStage, 26.0f);
    EXPECT_EQ(shownText("Animation Stage: "), "Animation Stage: 26.000000");
}

TEST_F(PanelTest, ControlsNotShownIgnoreTheMouse) {
    startEditor();
    auto& zoom = control("Zoom");
    auto& fill = control("Fill Shape");
    const int zx = barX(zoom, 0.0), zy = centreY(zoom);
    const int fx = centreX(fill), fy = centreY(fill);

    struct Case { const char* what; std::function<void()> before; std::function<void()> after; };
    std::vector<Case> cases = {
        {"page 2 shown", [&] { app->gui.setPage(2); }, [&] { app->gui.setPage(1); }},
        {"panel hidden", [&] { app->gui.setVisible(false); }, [&] { app->gui.setVisible(true); }},
        {"help screen up", [&] { app->showHelp = true; }, [&] { app->showHelp = false; }},
    };
    for (auto& c : cases) {
        c.before();
        frame();
        window.mousePress(zx, zy);
        window.mouseDrag(zx + 5, zy);
        frame();
        window.mouseRelease(zx + 5, zy);
        window.mousePress(fx, fy);
        window.mouseRelease(fx, fy);
        frame();
        EXPECT_EQ(app->zoom, 100) << c.what;
        EXPECT_FALSE(app->fillShape) << c.what;
        // A value the program sets meanwhile is kept, not overwritten by the slider.
        app->zoom = 150;
        frame();
        EXPECT_EQ(app->zoom, 150) << c.what;
        c.after();
        frame();
        EXPECT_EQ(app->zoom, 150) << c.what;
        EXPECT_EQ(shownText("Zoom: "), "Zoom: 150.000000") << c.what;
        app->zoom = 100;
        frame();
    }
    // Shown again, the same press works.
    window.mousePress(fx, fy);
    window.mouseRelease(fx, fy);
    EXPECT_TRUE(app->fillShape);
}

TEST_F(PanelTest, HelpScreenKeepsAPressedSliderFromWriting) {
    startEditor();
    auto& zoom = control("Zoom");
    window.mousePress(barX(zoom, 0.5), centreY(zoom));
    app->showHelp = true;  // up again before the next draw
    for (int i = 0; i < 3; ++i) {
        window.mouseDrag(barX(zoom, 0.75), centreY(zoom));
        frame();
        EXPECT_EQ(app->zoom, 100) << i;
    }
    window.mouseRelease(barX(zoom, 0.75), centreY(zoom));
    frame();
    EXPECT_EQ(app->zoom, 100);
}

TEST_F(PanelTest, TogglesFlipOnPressAndShowTheFieldAtTheNextDraw) {
    startEditor();
    auto* grid = dynamic_cast<ofxSimpleGuiToggle*>(&control("Draw Grid"));
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->shownValue());
    window.mousePress(centreX(*grid), centreY(*grid));
    EXPECT_FALSE(app->drawGrid);
    window.mouseRelease(centreX(*grid), centreY(*grid));
    EXPECT_FALSE(app->drawGrid);
    app->drawGrid = true;  // as the ";" key does
    frame();
    EXPECT_TRUE(grid->shownValue());
    EXPECT_TRUE(app->drawGrid);
}

TEST_F(PanelTest, KeysPageAndVisibilityOperations) {
    startEditor();
    struct Case { int index, page; };
    for (Case c : {Case{1, 1}, Case{2, 2}, Case{3, 1}, Case{-1, 1}, Case{0, 2}, Case{100, 1}}) {
        app->gui.setPage(c.index);
        EXPECT_EQ(app->gui.getCurrentPage(), c.page) << c.index;
        EXPECT_TRUE(app->gui.isVisible()) << c.index;
    }
    size_t listening = ofEvents.update.listenerCount();
    app->gui.toggleVisible();
    EXPECT_FALSE(app->gui.isVisible());
    EXPECT_EQ(ofEvents.update.listenerCount(), listening - 1);
    EXPECT_EQ(ofEvents.mouseReleased.listenerCount(), 0u);
    app->gui.setPage(2);  // the page changes while hidden; visibility does not
    EXPECT_FALSE(app->gui.isVisible());
    app->gui.toggleVisible();
    EXPECT_TRUE(app->gui.isVisible());
    EXPECT_EQ(app->gui.getCurrentPage(), 2);
    EXPECT_EQ(ofEvents.update.listenerCount(), listening);
}

// Small panels built here, driven through the kit's events directly.
class LoosePanelTest : public ::testing::Test {
protected:
    void update() {
        ofEventArgs a;
        ofEvents.update.raise(a);
    }
    void mouse(ofEvent<ofMouseEventArgs>& e, int x, int y) {
        ofMouseEventArgs a;
        a.x = x;
        a.y = y;
        e.raise(a);
    }
};

TEST_F(LoosePanelTest, DrawLeavesTheStateTheTextsAfterItUse) {
    ofxSimpleGuiToo gui;
    bool flag = true;
    gui.addToggle("Flag", flag);
    ofBeginFrameRecording(1280, 720);
    ofSetColor(10, 20, 30, 40);
    ofFill();
    ofSetRectMode(OF_RECTMODE_CENTER);
    gui.draw();
    const ofDrawState& s = ofGetDrawState();
    EXPECT_EQ(s.color, (ofColorRGBA{204, 204, 204, 255}));
    EXPECT_FALSE(s.fill);
    EXPECT_EQ(s.rectMode, OF_RECTMODE_CORNER);
    EXPECT_EQ(s.lineWidth, 0.5f);
    EXPECT_FALSE(s.blending);

    // Hidden, it draws nothing and leaves the state alone.
    gui.setVisible(false);
    ofBeginFrameRecording(1280, 720);
    ofSetColor(1, 2, 3);
    const size_t before = ofGetFrameDrawList().primitives.size();
    gui.draw();
    EXPECT_EQ(ofGetFrameDrawList().primitives.size(), before);
    EXPECT_EQ(ofGetDrawState().color, (ofColorRGBA{1, 2, 3, 255}));
}

TEST_F(LoosePanelTest, PageNamesCountThePagesBeforeThem) {
    ofxSimpleGuiToo gui;
    EXPECT_FALSE(gui.isVisible());
    EXPECT_EQ(gui.numPages(), 0);
    gui.addPage("Tools");  // the first add builds the header and page 1 first
    gui.addPage("");
    ASSERT_EQ(gui.numPages(), 4);
    const char* names[] = {"1: Settings", "2: Tools", "3: Settings"};
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(gui.page(i).name(), names[i - 1]);
        ASSERT_FALSE(gui.page(i).controls().empty());
        EXPECT_EQ(gui.page(i).controls()[0]->kind(), "Title");
        EXPECT_EQ(gui.page(i).controls()[0]->label(), names[i - 1]);
    }
    EXPECT_EQ(gui.getCurrentPage(), 3);
    EXPECT_TRUE(gui.isVisible());
}

// Input comes between an update and the next draw: a control reacts when it
// was drawn between the two latest updates.
TEST_F(LoosePanelTest, OnlyControlsDrawnBeforeTheLatestUpdateReact) {
    ofxSimpleGuiToo gui;
    bool flag = false;
    auto& toggle = gui.addToggle("Flag", flag);
    ofBeginFrameRecording(1280, 720);
    gui.draw();
    const int x = static_cast<int>(toggle.left() + 5), y = static_cast<int>(toggle.top() + 5);
    struct Step { const char* what; bool drawBefore, updateBefore, flips; };
    for (Step st : {Step{"drawn, no update yet", false, false, false},
                    Step{"drawn, then an update", false, true, true},
                    Step{"an update with no draw since the one before", false, true, false},
                    Step{"drawn again, then an update", true, true, true},
                    Step{"drawn, no update since", true, false, true}}) {
        if (st.drawBefore) gui.draw();
        if (st.updateBefore) update();
        bool before = flag;
        mouse(ofEvents.mousePressed, x, y);
        mouse(ofEvents.mouseReleased, x, y);
        EXPECT_EQ(flag != before, st.flips) << st.what;
    }
}

TEST_F(LoosePanelTest, SmoothingMovesPartOfTheWayPerDraw) {
    ofxSimpleGuiToo gui;
    struct Case { float smoothing, after1, after2; };
    // fraction 1 - 0.99 s of the way per draw
    for (Case c : {Case{0.0f, 100.0f, 100.0f}, Case{0.5f, 50.5f, 75.4975f}}) {
        float field = 0.0f;
        auto& s = gui.addSlider("S", field, 0.0f, 100.0f, c.smoothing);
        gui.draw();
        update();
        gui.draw();
        // At the slider's right end: its maximum.
        mouse(ofEvents.mousePressed, static_cast<int>(s.left() + s.width() - 1), static_cast<int>(s.top() + 5));
        EXPECT_EQ(field, 0.0f);
        gui.draw();
        EXPECT_NEAR(field, c.after1, 1e-3) << c.smoothing;
        update();
        gui.draw();
        EXPECT_NEAR(field, c.after2, 1e-3) << c.smoothing;
        mouse(ofEvents.mouseReleased, 0, 0);
        // Each slider would be drawn below the last; hide the old ones from the next case.
        gui.addPage("next");
    }
}

TEST_F(LoosePanelTest, TeardownStopsListening) {
    size_t before = ofEvents.mousePressed.listenerCount();
    {
        ofxSimpleGuiToo gui;
        bool flag = false;
        gui.addToggle("Flag", flag);
        EXPECT_EQ(ofEvents.mousePressed.listenerCount(), before + 1);
    }
    EXPECT_EQ(ofEvents.mousePressed.listenerCount(), before);
}

}  // namespace
