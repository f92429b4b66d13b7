// Start-up: the start values, the panel's pages and controls, the outline.

#include "headless_fixture.h"
#include "support/stdout_capture.h"
#include "testApp.h"

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs the test in a fresh folder holding an empty data/.
class SetupTest : public HeadlessInFolderTest {};

// The same four points are expected in both the start and end key frames, so the two frames begin
// with equal counts.
const std::vector<ofxPoint2f> kFourPoints = {ofxPoint2f(0, -1), ofxPoint2f(1, -1), ofxPoint2f(1, 1), ofxPoint2f(0, 1)};

TEST_F(SetupTest, StartValues) {
    auto* app = start(new testApp);
    EXPECT_FALSE(app->fullscreen);
    EXPECT_EQ(app->selectedPoint, -1);
    // This is the centre of a 1280x720 window, following the origin rule that the parameterised
    // test below checks.
    EXPECT_EQ(app->origin, ofxPoint2f(640, 360));
    EXPECT_EQ(app->zoom, 100);
    EXPECT_EQ(app->gridSize, 10);
    EXPECT_FALSE(app->fillShape);
    EXPECT_TRUE(app->drawHandles);
    EXPECT_TRUE(app->drawPoints);
    EXPECT_TRUE(app->snapFirstLast);
    EXPECT_FALSE(app->snapToGrid);
    EXPECT_TRUE(app->drawGrid);
    EXPECT_FALSE(app->previewing);
    EXPECT_EQ(app->animationStage, 0.0f);
    EXPECT_EQ(app->animationSpeed, 0.5f);
    EXPECT_FALSE(app->play);
    EXPECT_TRUE(app->viewingStart);
    EXPECT_EQ(app->startShape, kFourPoints);
    EXPECT_EQ(app->endShape, kFourPoints);
    EXPECT_TRUE(app->showHelp);
}

// A window size and the origin expected for it.
struct WindowSize { int w, h; float ox, oy; };

class SetupOriginTest : public SetupTest, public ::testing::WithParamInterface<WindowSize> {};

// Before the window system reports any size: the size the window was made with.
TEST_P(SetupOriginTest, OriginFromTheWindowSizeAtStart) {
    const WindowSize c = GetParam();
    // The window is opened and the app run directly instead of through start(), so the origin
    // comes from the size the window was made with. For 1279x719, half is 639.5 by 359.5, and the
    // expected 639, 359 shows the halves are rounded down.
    open(c.w, c.h);
    auto* app = new testApp;
    ofRunApp(app);
    EXPECT_EQ(app->origin, ofxPoint2f(c.ox, c.oy));
}

INSTANTIATE_TEST_SUITE_P(Sizes, SetupOriginTest,
                         ::testing::Values(WindowSize{1280, 720, 640, 360}, WindowSize{1279, 719, 639, 359}),
                         [](const ::testing::TestParamInfo<WindowSize>& info) {
                             // Gives test names such as 1280x720.
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

// Starting the app must add exactly one listener to each of these seven events.
TEST_F(SetupTest, PanelVisibleOnPageOneAndListening) {
    auto* app = new testApp;
    // The key map already listens on the key events from construction.
    struct Count { const char* name; std::function<size_t()> count; size_t before; };
    std::vector<Count> counts = {
        {"update", [] { return ofEvents.update.listenerCount(); }, 0},
        {"mousePressed", [] { return ofEvents.mousePressed.listenerCount(); }, 0},
        {"mouseMoved", [] { return ofEvents.mouseMoved.listenerCount(); }, 0},
        {"mouseDragged", [] { return ofEvents.mouseDragged.listenerCount(); }, 0},
        {"mouseReleased", [] { return ofEvents.mouseReleased.listenerCount(); }, 0},
        {"keyPressed", [] { return ofEvents.keyPressed.listenerCount(); }, 0},
        {"keyReleased", [] { return ofEvents.keyReleased.listenerCount(); }, 0},
    };
    // The counts are taken after construction, so the key map's own key listeners are already in
    // before, and only what start() adds is measured.
    for (auto& c : counts) c.before = c.count();
    start(app);
    EXPECT_TRUE(app->gui.isVisible());
    EXPECT_EQ(app->gui.getCurrentPage(), 1);
    for (auto& c : counts) EXPECT_EQ(c.count(), c.before + 1) << c.name;
    EXPECT_EQ(app->gui.settingsFileName(), "ofxSimpleGuiToo.xml");
    // Auto save starts off, so changing a control writes no file.
    EXPECT_FALSE(app->gui.autoSave());
}

TEST_F(SetupTest, PagesAndControlsInOrder) {
    testApp* app = nullptr;
    // Stdout is captured during start-up so the check at the end can confirm that nothing was
    // saved.
    const std::string out = stdoutOf([&] { app = start(new testApp); });

    struct Expect { std::string kind, label; };
    // Index 0 is the panel's own page, which has no Title. Pages 1 and 2 each open with a Title
    // carrying the page's name.
    const std::vector<std::vector<Expect>> pages = {
        {{"Toggle", "Auto Save"}, {"Button", "Save Settings"}, {"Button", "Backup XML"}, {"FPSCounter", "FPS"}},
        {{"Title", "1: Settings"},
         {"SliderInt", "Zoom"},
         {"Toggle", "Fill Shape"},
         {"Toggle", "Draw Handles"},
         {"Toggle", "Draw Points"},
         {"Toggle", "Snap First & Last Points"},
         {"Toggle", "Draw Grid"},
         {"Toggle", "Snap to Grid"},
         {"SliderInt", "Grid Size"}},
        {{"Title", "2: Animation"},
         {"SliderFloat", "Animation Speed"},
         {"Toggle", "Play"},
         {"SliderFloat", "Animation Stage"}},
    };
    // Three pages, counting page 0.
    ASSERT_EQ(app->gui.numPages(), 3);
    EXPECT_EQ(app->gui.page(1).name(), "1: Settings");
    EXPECT_EQ(app->gui.page(2).name(), "2: Animation");
    for (size_t p = 0; p < pages.size(); ++p) {
        const auto& controls = app->gui.page(static_cast<int>(p)).controls();
        ASSERT_EQ(controls.size(), pages[p].size()) << "page " << p;
        for (size_t i = 0; i < controls.size(); ++i) {
            EXPECT_EQ(controls[i]->kind(), pages[p][i].kind) << "page " << p << " #" << i;
            EXPECT_EQ(controls[i]->label(), pages[p][i].label) << "page " << p << " #" << i;
        }
    }

    struct Range { const char* label; float min, max; };
    for (Range r : {Range{"Zoom", 20, 400}, Range{"Grid Size", 1, 100}}) {
        // dynamic_cast also checks the kind: it gives null if the labelled control is not an int
        // slider, and the ASSERT then stops before the null is used.
        auto* s = dynamic_cast<ofxSimpleGuiSliderInt*>(app->gui.control(r.label));
        ASSERT_NE(s, nullptr) << r.label;
        EXPECT_EQ(s->min(), r.min) << r.label;
        EXPECT_EQ(s->max(), r.max) << r.label;
    }
    for (Range r : {Range{"Animation Speed", 0.1f, 3.0f}, Range{"Animation Stage", 0, 100}}) {
        auto* s = dynamic_cast<ofxSimpleGuiSliderFloat*>(app->gui.control(r.label));
        ASSERT_NE(s, nullptr) << r.label;
        EXPECT_EQ(s->min(), r.min) << r.label;
        EXPECT_EQ(s->max(), r.max) << r.label;
    }

    // Showing the already-visible panel writes nothing.
    EXPECT_EQ(out.find("saveToXML"), std::string::npos) << out;
    // Start-up leaves data/ empty; the settings file is not created.
    EXPECT_FALSE(ofFileExists("data/ofxSimpleGuiToo.xml"));
}

}  // namespace
