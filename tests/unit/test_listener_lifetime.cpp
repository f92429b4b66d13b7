// Objects that listen on the kit's global events stop listening when they go:
// an event raised after an application (or a key map alone) was deleted
// reaches only live listeners.

#include "headless_fixture.h"
#include "ofxKeyMap.h"
#include "testApp.h"

namespace {

TEST(ListenerLifetime, AKeyMapThatIsGoneNoLongerListens) {
    const size_t pressed = ofEvents.keyPressed.listenerCount();
    const size_t released = ofEvents.keyReleased.listenerCount();
    {
        ofxKeyMap map;
        EXPECT_EQ(ofEvents.keyPressed.listenerCount(), pressed + 1);
        EXPECT_EQ(ofEvents.keyReleased.listenerCount(), released + 1);
    }
    EXPECT_EQ(ofEvents.keyPressed.listenerCount(), pressed);
    EXPECT_EQ(ofEvents.keyReleased.listenerCount(), released);
}

class AppLifetimeTest : public HeadlessTest {};

// Two applications one after the other in one process: keys and mouse input
// after the first one's exit reach only the second (under AddressSanitizer a
// stale listener is a use after free).
TEST_F(AppLifetimeTest, KeysAfterAnEarlierAppWasDeletedReachOnlyTheLiveOne) {
    const size_t pressed = ofEvents.keyPressed.listenerCount();
    start(new testApp);
    window.frame();
    ofLoop::runExitHandler();
    EXPECT_EQ(ofEvents.keyPressed.listenerCount(), pressed);

    open();  // a new run in the same process
    auto* second = start(new testApp);
    window.frame();
    for (int key : {int('a'), 9, int('v'), 32}) {
        window.keyPress(key);
        window.keyRelease(key);
    }
    window.mousePress(640, 360);
    window.mouseRelease(640, 360);
    window.frame();
    EXPECT_FALSE(second->keyMap.isKeyDown('a'));
    window.keyPress('q');
    EXPECT_TRUE(second->keyMap.isKeyDown('q'));
}

}  // namespace
