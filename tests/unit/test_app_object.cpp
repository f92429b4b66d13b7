// The application object: construction, the viewed key frame, the centre.

#include "headless_fixture.h"
#include "testApp.h"

namespace {

class AppObjectTest : public HeadlessTest {};

// Construction alone, before start, adds exactly one keyPressed listener and leaves both key
// frames empty and no key down.
TEST_F(AppObjectTest, ConstructionLeavesEmptyKeyFramesAndAListeningKeyMap) {
    size_t before = ofEvents.keyPressed.listenerCount();
    auto* app = new testApp;
    EXPECT_TRUE(app->startShape.empty());
    EXPECT_TRUE(app->endShape.empty());
    EXPECT_EQ(app->origin, ofxPoint2f(0.0f, 0.0f));
    EXPECT_EQ(app->lastPressPosition, ofxPoint2f(0.0f, 0.0f));
    EXPECT_EQ(ofEvents.keyPressed.listenerCount(), before + 1);
    for (int k = 0; k < NUM_KEYS; ++k) ASSERT_FALSE(app->keyMap.isKeyDown(k));
    start(app);
}

// currentShape returns a reference to the viewed key frame, so pushing through it grows that
// frame. A resize sets origin to half the size with the remainder dropped: 1279×719 gives 639,
// 359, and 1281×1 gives 640, 0.
TEST_F(AppObjectTest, CurrentShapeFollowsViewingStartAndWindowResizedHalvesTheSize) {
    auto* app = start(new testApp);
    app->viewingStart = true;
    const size_t n = app->startShape.size();
    app->currentShape().push_back(ofxPoint2f(1.0f, 2.0f));
    EXPECT_EQ(app->startShape.size(), n + 1);
    EXPECT_EQ(app->endShape.size(), n);
    app->viewingStart = false;
    EXPECT_EQ(&app->currentShape(), &app->endShape);

    struct Case { int w, h; float ox, oy; };
    for (Case c : {Case{1280, 720, 640, 360}, Case{1279, 719, 639, 359}, Case{0, 0, 0, 0}, Case{1281, 1, 640, 0}}) {
        window.resize(c.w, c.h);
        EXPECT_EQ(app->origin, ofxPoint2f(c.ox, c.oy)) << c.w << "x" << c.h;
    }
    EXPECT_EQ(app->startShape.size(), n + 1);
}

}  // namespace
