// The key state map on the kit's key events.

#include "headless_fixture.h"
#include "ofxKeyMap.h"

namespace {

struct KeyProbeApp : ofBaseApp {
    ofxKeyMap keyMap;
    bool downDuringOwnHandling = true;
    void keyPressed(int key) override { downDuringOwnHandling = keyMap.isKeyDown(key); }
};

class KeyMapTest : public HeadlessTest {};

// Codes 97 and 65 are 'a' and 'A', so each flag belongs to one exact code and a press never sets
// the other case. Keys beyond ASCII, such as F1 and Insert, take flags at their own raw codes, and
// each is cleared separately.
TEST_F(KeyMapTest, FlagsFollowPressesAndReleasesOfEachCode) {
    auto* app = start(new KeyProbeApp);
    ofxKeyMap& map = app->keyMap;
    for (int k = 0; k < NUM_KEYS; ++k) ASSERT_FALSE(map.isKeyDown(k)) << k;

    window.keyPress('a');
    EXPECT_TRUE(map.isKeyDown(97));
    EXPECT_FALSE(map.isKeyDown(65));
    EXPECT_FALSE(app->downDuringOwnHandling);  // the app saw the state from before the event
    window.keyRelease('a');
    EXPECT_FALSE(map.isKeyDown(97));

    window.keyPress(OF_KEY_F1);
    window.keyPress(OF_KEY_INSERT);
    EXPECT_TRUE(map.isKeyDown(257));
    EXPECT_TRUE(map.isKeyDown(364));
    window.keyRelease(OF_KEY_F1);
    EXPECT_FALSE(map.isKeyDown(257));
    EXPECT_TRUE(map.isKeyDown(364));

    // A release with another code leaves the pressed flag set.
    window.keyPress('x');
    window.keyRelease('y');
    EXPECT_TRUE(map.isKeyDown('x'));
    // Codes outside the flags answer false from the query rather than stopping the program.
    EXPECT_FALSE(map.isKeyDown(-1));
    EXPECT_FALSE(map.isKeyDown(512));
}

// The loop below shows that changing modifiers sets no flag: only 'q' stays flagged, so Shift, Alt
// and Control are answered from the modifier state of the input event.
TEST_F(KeyMapTest, ModifierQueriesAnswerFromTheInputEventAlone) {
    auto* app = start(new KeyProbeApp);
    ofxKeyMap& map = app->keyMap;
    window.keyPress('q');  // flags set, no modifier
    EXPECT_FALSE(map.isAltDown());
    EXPECT_FALSE(map.isShiftDown());
    EXPECT_FALSE(map.isControlDown());
    window.modifierKeys(OF_MODIFIER_SHIFT);  // Shift alone: no flag, but Shift is down
    EXPECT_TRUE(map.isShiftDown());
    EXPECT_FALSE(map.isAltDown());
    window.modifierKeys(OF_MODIFIER_SHIFT | OF_MODIFIER_ALT);
    EXPECT_TRUE(map.isAltDown());
    window.modifierKeys(OF_MODIFIER_SHIFT | OF_MODIFIER_ALT | OF_MODIFIER_CONTROL);
    EXPECT_TRUE(map.isControlDown());
    for (int k = 0; k < NUM_KEYS; ++k) EXPECT_EQ(map.isKeyDown(k), k == 'q') << k;
    window.modifierKeys(OF_MODIFIER_ALT);
    EXPECT_FALSE(map.isShiftDown());
    EXPECT_FALSE(map.isControlDown());
    EXPECT_TRUE(map.isAltDown());
}

// 511 is the last code the flags hold, and the assertion text shows the bound is NUM_KEYS. Press
// and release each check it, so a bad code dies in either handler.
TEST(KeyMapLimits, Code511IsAcceptedAnd512EndsTheProgramWithTheAssertion) {
    ofxKeyMap map;
    ofKeyEventArgs e;
    e.key = 511;
    map.keyPressed(e);
    EXPECT_TRUE(map.isKeyDown(511));
    e.key = -5;  // never delivered: nothing outside the flags is touched
    map.keyPressed(e);
    map.keyReleased(e);
    EXPECT_DEATH(
        {
            ofKeyEventArgs bad;
            bad.key = 512;
            map.keyPressed(bad);
        },
        "e.key<NUM_KEYS.*addons/ofxKeyMap/src/ofxKeyMap, line 10");
    EXPECT_DEATH(
        {
            ofKeyEventArgs bad;
            bad.key = 600;
            map.keyReleased(bad);
        },
        "line 15");
    // The map is on the global key events, so it is taken off before it leaves scope and later key
    // events cannot reach it.
    ofEvents.keyPressed.removeListener(&map);
    ofEvents.keyReleased.removeListener(&map);
}

// 512 bytes is one byte for each of the 512 codes, with no other member.
TEST(KeyMapLayout, IsExactlyItsFlags) { EXPECT_EQ(sizeof(ofxKeyMap), 512u); }

}  // namespace
