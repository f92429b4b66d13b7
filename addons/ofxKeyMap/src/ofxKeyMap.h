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

    // No range check: the caller passes 0 to 511.
    bool isKeyDown(int key) const;

    // The modifier state as of the input event being handled.
    bool isAltDown() const;
    bool isShiftDown() const;
    bool isControlDown() const;

private:
    bool keys[NUM_KEYS];
};
