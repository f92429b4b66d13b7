// Keyboard commands through the headless window.

#include "headless_fixture.h"
#include "support/scratch_folder.h"
#include "testApp.h"

#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using Shape = std::vector<ofxPoint2f>;

// Each test starts a fresh editor and runs one frame, which leaves the help screen up, as hideHelp
// asserts.
class KeysTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        app = start(new testApp);
        window.frame();
    }
    // A press followed by a release, so commands that act on release, like the end of the V
    // preview, also run.
    void type(int key) {
        window.keyPress(key);
        window.keyRelease(key);
    }
    // 'x' has no command, as KeysWithoutACommandDoNothing shows, so the only thing it does here is
    // take the help screen away.
    void hideHelp() {
        ASSERT_TRUE(app->showHelp);
        type('x');
        ASSERT_FALSE(app->showHelp);
    }

    // The four drawing toggles that the V preview overrides and later gives back.
    struct Display {
        bool fill, handles, points, grid;
        bool operator==(const Display& o) const {
            return fill == o.fill && handles == o.handles && points == o.points && grid == o.grid;
        }
    };
    Display display() const { return {app->fillShape, app->drawHandles, app->drawPoints, app->drawGrid}; }

    testApp* app = nullptr;
};

// Each '-' multiplies by 0.8 and truncates: 100, 80, 64, 51 (51.2), 40 (40.8), and so on down to
// 1, then 0 (0.8). Zero times any factor stays zero, so neither '-' nor '+' leaves it, and '0'
// sets the zoom back to 100.
TEST_F(KeysTest, ZoomOutSeventeenTimesReachesZeroAndStays) {
    hideHelp();
    const std::vector<int> expected = {80, 64, 51, 40, 32, 25, 20, 16, 12, 9, 7, 5, 4, 3, 2, 1, 0};
    for (size_t i = 0; i < expected.size(); ++i) {
        type('-');
        EXPECT_EQ(app->zoom, expected[i]) << "press " << i + 1;
    }
    type('-');
    EXPECT_EQ(app->zoom, 0);
    type('+');
    EXPECT_EQ(app->zoom, 0);
    type('0');
    EXPECT_EQ(app->zoom, 100);
}

// '+' and '=' both multiply by 1.25 and truncate: 125, 156 (156.25), 195 (195.3). Below 4 the gain
// is lost to truncation (3 gives 3.75, then 3), so 0 to 3 stay put, while 4 becomes 5 and 737
// becomes 921 (921.25).
TEST_F(KeysTest, ZoomInTruncatesAndGoesPastTheSliderRange) {
    hideHelp();
    const std::vector<int> expected = {125, 156, 195, 243, 303, 378, 472};
    for (size_t i = 0; i < expected.size(); ++i) {
        type(i % 2 ? '=' : '+');
        EXPECT_EQ(app->zoom, expected[i]) << "press " << i + 1;
    }
    struct Case { int from, to; };
    for (Case c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{4, 5}, Case{737, 921}}) {
        app->zoom = c.from;
        type('+');
        EXPECT_EQ(app->zoom, c.to) << "from " << c.from;
    }
}

// Repeated presses grow the zoom until it is held at INT_MAX. After that, '-' gives the truncated
// int of INT_MAX / 1.25.
TEST_F(KeysTest, ZoomInStopsAtTheLargestIntInsteadOfOverflowing) {
    hideHelp();
    int previous = app->zoom;
    for (int i = 1; i <= 80; ++i) {
        type('+');
        ASSERT_GE(app->zoom, previous) << "press " << i;
        if (i < 76) {
            ASSERT_LT(app->zoom, INT_MAX) << "press " << i;
        }
        previous = app->zoom;
    }
    EXPECT_EQ(app->zoom, INT_MAX);
    app->zoom = INT_MAX / 5 * 4 + 3;  // times 1.25 is 2147483648.75
    type('+');
    EXPECT_EQ(app->zoom, INT_MAX);
    type('-');
    EXPECT_EQ(app->zoom, static_cast<int>(INT_MAX / 1.25));
}

// Lowercase 'z' has no command. 'Z' at zoom 100 leaves both frames alone. At 125 it scales each
// coordinate by 1.25 and resets the zoom to 100. At 0 it collapses every point to (0, 0).
TEST_F(KeysTest, UpperCaseZBakesTheZoomIntoBothKeyFrames) {
    hideHelp();
    const Shape start = {{0, -1}, {1.5f, -0.3f}, {1, 1}, {0, 1}};
    const Shape end = {{0, -2}, {2, -2}, {-0.7f, 2}, {0, 2}};
    app->startShape = start;
    app->endShape = end;

    type('z');
    app->zoom = 125;
    type('z');
    EXPECT_EQ(app->zoom, 125);
    EXPECT_EQ(app->startShape, start);

    app->zoom = 100;
    type('Z');
    EXPECT_EQ(app->startShape, start);
    EXPECT_EQ(app->endShape, end);

    app->zoom = 125;
    type('Z');
    EXPECT_EQ(app->zoom, 100);
    for (size_t i = 0; i < start.size(); ++i) {
        EXPECT_EQ(app->startShape[i], ofxPoint2f(start[i].x * 1.25f, start[i].y * 1.25f)) << i;
        EXPECT_EQ(app->endShape[i], ofxPoint2f(end[i].x * 1.25f, end[i].y * 1.25f)) << i;
    }

    app->zoom = 0;
    type('Z');
    EXPECT_EQ(app->zoom, 100);
    for (size_t i = 0; i < start.size(); ++i) {
        EXPECT_EQ(app->startShape[i], ofxPoint2f(0, 0)) << i;
        EXPECT_EQ(app->endShape[i], ofxPoint2f(0, 0)) << i;
    }
}

// Space switches which key frame is viewed and edited and puts the stage at 100 for the end frame
// or 0 for the start. It leaves play running.
TEST_F(KeysTest, SpaceFlipsTheViewAndSetsTheStage) {
    hideHelp();
    app->play = true;
    app->animationStage = 42.0f;
    type(' ');
    EXPECT_FALSE(app->viewingStart);
    EXPECT_EQ(app->animationStage, 100.0f);
    EXPECT_EQ(&app->currentShape(), &app->endShape);
    type(' ');
    EXPECT_TRUE(app->viewingStart);
    EXPECT_EQ(app->animationStage, 0.0f);
    EXPECT_TRUE(app->play);
}

// Both cases of C copy the viewed frame over the other, whole, including its point count: viewing
// the end frame copies its 7 points over the 4-point start.
TEST_F(KeysTest, CCopiesTheViewedKeyFrameOntoTheOther) {
    hideHelp();
    const Shape a = {{0, -1}, {1, -1}, {1, 1}, {0, 1}};
    const Shape b = {{0, -2}, {3, -2}, {3, 2}, {0, 2}, {-1, 3}, {-1, 4}, {0, 5}};
    struct Case { int key; bool viewingStart; const Shape& both; };
    for (Case c : {Case{'C', true, a}, Case{'c', false, b}}) {
        app->startShape = a;
        app->endShape = b;
        app->viewingStart = c.viewingStart;
        type(c.key);
        EXPECT_EQ(app->startShape, c.both) << c.viewingStart;
        EXPECT_EQ(app->endShape, c.both) << c.viewingStart;
    }
}

// ';' flips the grid and '\'' flips snapping. 'h' and 'H' both toggle the help screen.
TEST_F(KeysTest, GridAndSnapTogglesAndHelpKey) {
    hideHelp();
    const bool grid = app->drawGrid, snap = app->snapToGrid;
    type(';');
    EXPECT_EQ(app->drawGrid, !grid);
    type('\'');
    EXPECT_EQ(app->snapToGrid, !snap);
    type('h');
    EXPECT_TRUE(app->showHelp);
    type('H');
    EXPECT_FALSE(app->showHelp);
    type('H');
    EXPECT_TRUE(app->showHelp);
}

// Key code 9 is Tab. The page keys '1' and '2' must leave the panel's visibility as it was.
TEST_F(KeysTest, TabTogglesThePanel) {
    hideHelp();
    const bool visible = app->gui.isVisible();
    type(9);
    EXPECT_EQ(app->gui.isVisible(), !visible);
    type('1');
    type('2');
    EXPECT_EQ(app->gui.isVisible(), !visible);  // the page keys leave the visibility alone
    type(9);
    EXPECT_EQ(app->gui.isVisible(), visible);
}

// Holding V saves the display toggles, then shows fill only. A repeated press while the preview
// runs must not save them again, so the grid toggled during the preview is dropped on release, and
// the toggles saved at the first press come back.
TEST_F(KeysTest, VPreviewGivesBackTheSettingsOfItsStart) {
    hideHelp();
    app->fillShape = false;
    app->drawHandles = true;
    app->drawPoints = false;
    app->drawGrid = true;
    const Display before = display();

    window.keyPress('V');
    EXPECT_TRUE(app->previewing);
    EXPECT_EQ(display(), (Display{true, false, false, false}));
    window.keyPress(';');  // changed during the preview
    window.keyRelease(';');
    window.keyPress('v');  // key repeat must not overwrite what is given back
    window.keyPress('V');
    EXPECT_EQ(display(), (Display{true, false, false, true}));
    window.keyRelease('v');  // either case ends it
    EXPECT_FALSE(app->previewing);
    EXPECT_EQ(display(), before);

    // A release without a preview changes nothing.
    app->drawGrid = false;
    window.keyRelease('V');
    EXPECT_FALSE(app->drawGrid);
}

// With help up, every key, including F keys, arrows and Tab, only hides the help. A frame runs
// after each key so that deferred work, such as going full screen, would show.
TEST_F(KeysTest, WhileHelpIsUpAnyKeyOnlyHidesIt) {
    const Shape start = app->startShape;
    const Display before = display();
    const int zoom = app->zoom;
    const bool viewing = app->viewingStart;
    const bool panel = app->gui.isVisible();

    for (int key : {int('x'), int('H'), int('h'), int('S'), int('+'), int(' '), int('V'), int(';'), int('F'), 9,
                    OF_KEY_F1, OF_KEY_F12, OF_KEY_LEFT, OF_KEY_INSERT}) {
        app->showHelp = true;
        window.keyPress(key);
        window.keyRelease(key);
        window.frame();
        EXPECT_FALSE(app->showHelp) << key;
        EXPECT_FALSE(app->previewing) << key;
        EXPECT_EQ(display(), before) << key;
        EXPECT_EQ(app->zoom, zoom) << key;
        EXPECT_EQ(app->viewingStart, viewing) << key;
        EXPECT_FALSE(app->fullscreen) << key;
        EXPECT_EQ(app->gui.isVisible(), panel) << key;
        EXPECT_EQ(app->startShape, start) << key;
    }
}

// Modifier changes alone, including all modifiers released (0), leave the help screen up.
TEST_F(KeysTest, ModifierKeysAloneLeaveTheHelpScreenUp) {
    for (int mods : {OF_MODIFIER_SHIFT, OF_MODIFIER_SHIFT | OF_MODIFIER_CONTROL, OF_MODIFIER_ALT, 0}) {
        window.modifierKeys(mods);
        window.frame();
        EXPECT_TRUE(app->showHelp) << mods;
    }
}

// 13 (Enter) and 127 (Delete) are included to show that control codes have no command either.
TEST_F(KeysTest, KeysWithoutACommandDoNothing) {
    hideHelp();
    const Shape start = app->startShape;
    const Display before = display();
    for (int key : {int('z'), int('x'), int('q'), 13, 127}) {
        type(key);
        EXPECT_EQ(app->zoom, 100) << key;
        EXPECT_EQ(display(), before) << key;
        EXPECT_FALSE(app->showHelp) << key;
        EXPECT_EQ(app->startShape, start) << key;
    }
    for (int code : {OF_KEY_F1, OF_KEY_LEFT, OF_KEY_INSERT}) {
        window.keyPress(code);
        window.keyRelease(code);
        EXPECT_EQ(display(), before) << code;
        EXPECT_FALSE(app->showHelp) << code;
    }
}

// 'F' only sets the flag. The window changes at the next frame, and the origin follows the window
// centre: 1920 / 2 = 960, 1080 / 2 = 540.
TEST_F(KeysTest, FTwiceGoesFullScreenAndBackWithTheCentreFollowing) {
    hideHelp();
    type('F');
    EXPECT_TRUE(app->fullscreen);
    window.frame();  // carried out at the next display turn
    EXPECT_TRUE(window.isFullscreen());
    EXPECT_EQ(ofGetWidth(), 1920);
    EXPECT_EQ(app->origin, ofxPoint2f(960, 540));
    type('f');
    EXPECT_FALSE(app->fullscreen);
    window.frame();
    EXPECT_FALSE(window.isFullscreen());
    EXPECT_EQ(ofGetWidth(), 1280);
    EXPECT_EQ(ofGetHeight(), 720);
    EXPECT_EQ(app->origin, ofxPoint2f(640, 360));
}

// Leaving full screen restores the size the window was created with, 1280 by 720, and not the size
// it was resized to. Two rounds check this still holds after a second resize.
TEST_F(KeysTest, FTwiceAfterAResizeGivesBackTheCreatedSize) {
    hideHelp();
    window.resize(900, 500);
    ASSERT_EQ(app->origin, ofxPoint2f(450, 250));
    for (int round = 0; round < 2; ++round) {
        type('F');
        window.frame();
        EXPECT_EQ(app->origin, ofxPoint2f(960, 540)) << round;
        type('F');
        window.frame();
        EXPECT_EQ(ofGetWidth(), 1280) << round;
        EXPECT_EQ(ofGetHeight(), 720) << round;
        EXPECT_EQ(app->origin, ofxPoint2f(640, 360)) << round;
        window.resize(1000, 600);
    }
}

// EXPECT_EXIT runs each block in a child process, so the exit ends only that child. Escape exits
// even with help up, unlike every other key.
TEST_F(KeysTest, EscapeEndsTheProgramWithStatusZeroAlsoUnderTheHelpScreen) {
    EXPECT_EXIT(
        {
            app->showHelp = false;
            window.keyPress(27);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EXIT(
        {
            app->showHelp = true;
            window.keyPress(27);
        },
        testing::ExitedWithCode(0), "");
}

// The path is relative to the working directory.
bool saved() { return access("data/SavedShapes.xml", F_OK) == 0; }

// The first 'S' is used up hiding the help screen, so only the second press saves.
TEST_F(KeysTest, SaveUnderTheHelpScreenWritesNothing) {
    ScratchFolder folder;
    ASSERT_FALSE(folder.path.empty());
    ASSERT_TRUE(app->showHelp);
    type('S');
    EXPECT_FALSE(saved());
    EXPECT_FALSE(app->showHelp);
    type('s');
    EXPECT_TRUE(saved());
}

// Two clicks 50 ms apart on the curve count as a double click and add points, giving 7. A press a
// second later grabs anchor 6. 'L' then loads the saved 4-point shape but keeps selectedPoint at
// 6, and the drag must leave both frames as loaded.
TEST_F(KeysTest, DragAfterLShrankTheKeyFramesMovesNothing) {
    ScratchFolder folder;
    ASSERT_FALSE(folder.path.empty());
    hideHelp();
    const Shape saved = app->startShape;
    type('S');
    // A double click on the curve makes 7 points; then hold anchor 6.
    window.mousePress(715, 360);
    window.mouseRelease(715, 360);
    clock.millis += 50;
    window.mousePress(715, 360);
    window.mouseRelease(715, 360);
    ASSERT_EQ(app->startShape.size(), 7u);
    clock.millis += 1000;
    window.mousePress(640, 460);
    ASSERT_EQ(app->selectedPoint, 6);
    type('L');
    ASSERT_EQ(app->startShape, saved);
    ASSERT_EQ(app->endShape, saved);
    EXPECT_EQ(app->selectedPoint, 6);
    window.mouseDrag(700, 500);
    EXPECT_EQ(app->startShape, saved);
    EXPECT_EQ(app->endShape, saved);
}

}  // namespace
