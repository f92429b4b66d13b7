/*
 * Keeps one down flag per key code from 0 to NUM_KEYS - 1. The constructor clears every flag and
 * registers the press and release handlers on the kit's key events, and the destructor unregisters
 * them. The handlers set or clear the flag for the event's key, and isKeyDown reads a flag,
 * reporting any code out of range as up. The modifier queries bypass the flags and pass through to
 * the kit's own modifier state.
 */
#include "ofxKeyMap.h"

#include "ofAppRunner.h"

#include <cstdio>
#include <cstdlib>

// Checked in every build type: a code past the flags ends the program.
#define KEYMAP_ASSERT(cond, line)                                                                       \
    do {                                                                                                \
        if (!(cond)) {                                                                                  \
            std::fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", #cond,                     \
                         "addons/ofxKeyMap/src/ofxKeyMap", line);                                       \
            std::fflush(stderr);                                                                        \
            std::abort();                                                                               \
        }                                                                                               \
    } while (0)

ofxKeyMap::ofxKeyMap() {
    ofAddListener(ofEvents.keyPressed, this, &ofxKeyMap::keyPressed);
    ofAddListener(ofEvents.keyReleased, this, &ofxKeyMap::keyReleased);
    // The array has no initializer, so without this loop isKeyDown would read indeterminate values
    // until each key's first event.
    for (int i = 0; i < NUM_KEYS; ++i) keys[i] = false;
}

ofxKeyMap::~ofxKeyMap() {
    ofRemoveListener(ofEvents.keyPressed, this, &ofxKeyMap::keyPressed);
    ofRemoveListener(ofEvents.keyReleased, this, &ofxKeyMap::keyReleased);
}

void ofxKeyMap::keyPressed(ofKeyEventArgs& e) {
    // A code of NUM_KEYS (512) or more stops the program here in every build; only negative codes
    // pass on to the check below.
    KEYMAP_ASSERT(e.key<NUM_KEYS, 10);
    if (e.key < 0) return;  // never delivered; nothing outside the flags is touched
    keys[e.key] = true;
}

void ofxKeyMap::keyReleased(ofKeyEventArgs& e) {
    KEYMAP_ASSERT(e.key<NUM_KEYS, 15);
    if (e.key < 0) return;
    // A release without a press, or a repeated press, just rewrites the same flag: nothing counts
    // presses.
    keys[e.key] = false;
}

bool ofxKeyMap::isKeyDown(int key) const {
    if (key < 0 || key >= NUM_KEYS) return false;
    return keys[key];
}

bool ofxKeyMap::isAltDown() const { return ofGetModifierAltDown(); }
bool ofxKeyMap::isShiftDown() const { return ofGetModifierShiftDown(); }
bool ofxKeyMap::isControlDown() const { return ofGetModifierControlDown(); }
