#pragma once
// The main-loop rules, independent of any window system. The GLUT window
// and the headless test window both forward their callbacks here, so every
// rule (call order, input delivery, when mouse input counts, pacing, resize
// reports, the full-screen switch, Escape, the exit handler) has one path.

#include "ofDrawList.h"

#include <functional>
#include <string>

class ofBaseApp;

// What the core needs of a window.
struct ofWindowOps {
    std::function<void(const ofDrawList&)> present;  // draw the recorded frame and swap
    std::function<void()> postRedisplay;
    std::function<void(bool)> applyFullscreen;       // true: fill the screen; false: back to the created size
};

namespace ofLoop {

// Window set-up: the created size and the window's operations.
void attachWindow(const ofWindowOps& ops, int width, int height);

// Steps at the start of a run: remember the app, reset the mouse position,
// register the exit handler, seed the random generator, start the clock,
// then setup, update and the setup and update events.
void startRun(ofBaseApp* app);

void idleTurn();
void displayTurn();

// Key input, already in the kit's codes (characters 0 to 255).
void keyDown(int key);
void keyUp(int key);
// GLUT special keys: modifiers alone update the modifier state only;
// every other code arrives as 256 plus the GLUT code.
void specialDown(int glutCode);
void specialUp(int glutCode);

void mouseButton(int button, bool down, int x, int y);
void mouseMotion(int x, int y);   // a button is held
void mousePassive(int x, int y);  // no button held
void resized(int width, int height);

// The modifier mask (OF_MODIFIER_*) as of the event about to be delivered.
// Windows call it from callbacks where the platform can answer.
void setModifiers(int mask);
int modifiers();

// The exit handler's work: exit(), the exit event, delete the app. Runs once.
void runExitHandler();

// Loop settings and queries behind the kit's global functions.
void setFrameRate(float fps);
int frameBudgetMillis();
float measuredFrameRate();
int frameCount();
int width();
int height();
void requestFullscreen(bool full);
bool firstFrameDrawn();
ofBaseApp* app();

// Forget everything (tests): no app, no window, fresh counters.
void reset();

}  // namespace ofLoop
