#pragma once
// The main-loop rules, independent of any window system. The GLUT window
// and the headless test window both forward their callbacks here, so every
// rule (call order, input delivery, when mouse input counts, pacing, resize
// reports, the full-screen switch, Escape, the exit handler) has one path.
// What the core asks of a window in return is ofAppBaseWindow.

class ofAppBaseWindow;
class ofBaseApp;

namespace ofLoop {

// --- what the runner calls

// The window the core presents to, and the size it is created at.
void attachWindow(ofAppBaseWindow* window, int width, int height);
ofAppBaseWindow* window();

// --- what a window calls, from its callbacks

// Steps at the start of a run: remember the app, reset the mouse position,
// register the exit handler, seed the random generator, start the clock,
// then setup, update and the setup and update events.
void startRun(ofBaseApp* app);

void idleTurn();
void displayTurn();

// Key input in the kit's codes: characters 0 to 255, special keys
// OF_KEY_MODIFIER plus their number. Modifier keys alone never come here.
void keyDown(int key);
void keyUp(int key);

// The modifier mask (OF_MODIFIER_*) as of the input about to be delivered;
// drags see the mask last set.
void setModifiers(int mask);

void mouseButton(int button, bool down, int x, int y);
void mouseMotion(int x, int y);   // a button is held
void mousePassive(int x, int y);  // no button held
void resized(int width, int height);

// --- what the kit's global functions call (ofAppRunner.h)

int modifiers();

// The exit handler's work: exit(), the exit event, delete the app. Runs once.
void runExitHandler();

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
