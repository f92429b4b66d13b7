#pragma once
// What a window owes the kit, and what the kit gives it: the one seam
// between the window-free kit and a window system. The GLUT window and the
// headless test window each implement this class; neither the runner nor the
// main-loop core asks a window for anything else.
//
// In return a window calls the core (ofLoopCore.h, "what a window calls")
// from its callbacks: startRun, idleTurn, displayTurn, keyDown, keyUp,
// setModifiers, mouseButton, mouseMotion, mousePassive and resized. It speaks
// only the kit's codes there: a character key is its byte read unsigned
// (0 to 255), a special key OF_KEY_MODIFIER plus its number (OF_KEY_F1 ...
// OF_KEY_INSERT); modifier keys alone deliver no code, only a new
// OF_MODIFIER_* mask through setModifiers. Translating the window system's
// own numbers is the window's job, as is dropping keys the kit has no code
// for.
//
// The window draws nothing of its own: present() hands it the frame the core
// recorded (ofDrawList.h), which is the whole contract with the renderer.

#include "ofDrawList.h"

#include <string>

class ofBaseApp;

class ofAppBaseWindow {
public:
    virtual ~ofAppBaseWindow() = default;

    // --- called by the runner (ofAppRunner.h)

    // Create the window and its drawing context. The core already counts on
    // width x height; a window that comes up at another size (full screen)
    // reports it through ofLoop::resized.
    virtual void setupOpenGL(int width, int height, int screenMode) = 0;
    // Register the callbacks, call ofLoop::startRun(app), then turn the loop:
    // an idle turn (ofLoop::idleTurn), then a display turn when one was
    // asked for (ofLoop::displayTurn), input in between. A real window never
    // returns from here.
    virtual void runAppViaInfiniteLoop(ofBaseApp* app) = 0;
    virtual void setWindowTitle(const std::string& title) = 0;
    // Buffer swaps wait for the display's refresh, where the driver allows
    // switching it.
    virtual void setVerticalSync(bool on) = 0;

    // --- called by the core (ofLoopCore.h), inside its turns

    // Show the recorded frame: draw it and swap buffers.
    virtual void present(const ofDrawList& frame) = 0;
    // A display turn is wanted after this idle turn.
    virtual void postRedisplay() = 0;
    // true: fill the screen, remembering the window's position. false: back
    // to the size the window was created with (whatever size it was given
    // since) at the remembered position. Either way the window reports the
    // new size through ofLoop::resized.
    virtual void applyFullscreen(bool full) = 0;
};
