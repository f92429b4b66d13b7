#pragma once
// One down flag per key code below NUM_KEYS, kept current from the kit's
// key events, and the three modifier queries.

#include "ofEvents.h"

#define NUM_KEYS 512

class ofxKeyMap {
public:
    ofxKeyMap();
    // Stops listening: a key event raised after the map is gone must not reach it.
    ~ofxKeyMap();

    void keyPressed(ofKeyEventArgs& e);
    void keyReleased(ofKeyEventArgs& e);

    // A code outside 0 to NUM_KEYS - 1 is never down.
    bool isKeyDown(int key) const;

    // The modifier state as of the input event being handled.
    bool isAltDown() const;
    bool isShiftDown() const;
    bool isControlDown() const;

private:
    bool keys[NUM_KEYS];
};
