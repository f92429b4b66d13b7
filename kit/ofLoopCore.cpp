/*
 * Runs the main loop's rules on one process-wide state that the window callbacks forward into.
 * Most entry points do nothing without an app; each calls the app's handler first and then raises
 * the matching event on ofEvents. startRun sets up the app, idleTurn paces and updates and then
 * asks the window to redraw, and displayTurn records a frame, hands it to the window and updates
 * the frame-rate figures. Mouse input counts only once a frame has been drawn, and the app is torn
 * down once, through a handler registered with std::atexit.
 */
#include "ofLoopCore.h"

#include "ofAppBaseWindow.h"
#include "ofBaseApp.h"
#include "ofClock.h"
#include "ofConstants.h"
#include "ofEvents.h"
#include "ofGraphics.h"
#include "ofUtils.h"

#include <cstdlib>
#include <optional>

ofCoreEvents ofEvents;

namespace {

struct LoopState {
    ofAppBaseWindow* window = nullptr;
    ofBaseApp* app = nullptr;
    int width = OF_DEFAULT_WINDOW_WIDTH;
    int height = OF_DEFAULT_WINDOW_HEIGHT;
    // The pacing budget: setFrameRate(60) gives 1000 / 60, truncated to 16.
    int budgetMillis = 16;
    int frames = 0;
    bool frameDrawn = false;
    uint64_t lastIdleMillis = 0;
    uint64_t lastFrameMillis = 0;
    float frameRate = 0.0f;
    float frameInterval = 0.0f;  // milliseconds, smoothed
    int modifiers = 0;
    int lastButton = 0;
    // Set by requestFullscreen and applied at the start of the next display turn.
    std::optional<bool> pendingFullscreen;
    // Kept across reset so that std::atexit is called at most once per process.
    bool exitHandlerRegistered = false;
};

LoopState& state() {
    static LoopState s;
    return s;
}

// std::atexit needs a plain function taking no arguments.
void exitHandlerAtProcessEnd() { ofLoop::runExitHandler(); }

void setMouse(int x, int y) {
    if (state().app) {
        state().app->mouseX = x;
        state().app->mouseY = y;
    }
}

ofMouseEventArgs mouseArgs(int x, int y, int button) {
    ofMouseEventArgs a;
    a.x = x;
    a.y = y;
    a.button = button;
    return a;
}

}  // namespace

namespace ofLoop {

void attachWindow(ofAppBaseWindow* window, int w, int h) {
    state().window = window;
    state().width = w;
    state().height = h;
}

ofAppBaseWindow* window() { return state().window; }

void startRun(ofBaseApp* app) {
    LoopState& s = state();
    s.app = app;
    app->mouseX = 0;
    app->mouseY = 0;
    // Registered on the first run only, so a second run or a reset does not add the handler twice.
    if (!s.exitHandlerRegistered) {
        std::atexit(exitHandlerAtProcessEnd);
        s.exitHandlerRegistered = true;
    }
    ofSeedRandom();
    ofResetElapsedTimeCounter();
    s.lastIdleMillis = ofClockNowMillis();
    s.lastFrameMillis = s.lastIdleMillis;

    app->setup();
    app->update();
    ofEventArgs args;
    ofEvents.setup.raise(args);
    ofEvents.update.raise(args);
}

void idleTurn() {
    LoopState& s = state();
    if (!s.app) return;
    // No sleeping before the first frame, so setup reaches the screen as soon as possible.
    if (s.frameDrawn) {
        // Pace to the frame budget, counted from the previous idle turn.
        uint64_t now = ofClockNowMillis();
        uint64_t spent = now - s.lastIdleMillis;
        // With a 16 ms budget and 5 ms spent, the turn sleeps 11 ms.
        if (spent < static_cast<uint64_t>(s.budgetMillis)) ofClockSleepMillis(s.budgetMillis - spent);
    }
    // Taken after the sleep, so the next turn's time spent includes this update and the following
    // draw.
    s.lastIdleMillis = ofClockNowMillis();
    s.app->update();
    ofEventArgs args;
    ofEvents.update.raise(args);
    if (s.window) s.window->postRedisplay();
}

void displayTurn() {
    LoopState& s = state();
    if (!s.app) return;
    // The switch is taken once and cleared before it is applied.
    if (s.pendingFullscreen) {
        bool full = *s.pendingFullscreen;
        s.pendingFullscreen.reset();
        if (s.window) s.window->applyFullscreen(full);
    }
    ofBeginFrameRecording(s.width, s.height);
    s.app->draw();
    ofEventArgs args;
    ofEvents.draw.raise(args);
    if (s.window) s.window->present(ofGetFrameDrawList());

    // frameDrawn turning true is what lets mouse input and idle pacing start.
    s.frames++;
    s.frameDrawn = true;
    uint64_t now = ofClockNowMillis();
    uint64_t diff = now - s.lastFrameMillis;
    s.lastFrameMillis = now;
    // Average the frame interval, not its inverse: averaging rates of
    // whole-millisecond intervals would overstate the rate.
    if (s.frames >= 2) {
        float interval = static_cast<float>(diff);
        // From an average of 16 and a new interval of 20: 0.9 × 16 + 0.1 × 20 = 16.4, which gives
        // a rate of about 61.
        s.frameInterval = s.frames == 2 ? interval : 0.9f * s.frameInterval + 0.1f * interval;
        // A zero average would divide by zero, so the rate stays as it was.
        if (s.frameInterval > 0.0f) s.frameRate = 1000.0f / s.frameInterval;
    }
}

void keyDown(int key) {
    LoopState& s = state();
    if (!s.app) return;
    s.app->keyPressed(key);
    ofKeyEventArgs args;
    args.key = key;
    ofEvents.keyPressed.raise(args);
    // Escape still reaches the handler and the event first; std::exit then runs the registered
    // exit handler.
    if (key == OF_KEY_ESC) std::exit(0);
}

void keyUp(int key) {
    LoopState& s = state();
    if (!s.app) return;
    s.app->keyReleased(key);
    ofKeyEventArgs args;
    args.key = key;
    ofEvents.keyReleased.raise(args);
}

void mouseButton(int button, bool down, int x, int y) {
    LoopState& s = state();
    // Clicks before the first frame is drawn are dropped, mouse position included.
    if (!s.app || !s.frameDrawn) return;
    s.lastButton = button;
    setMouse(x, y);
    ofMouseEventArgs args = mouseArgs(x, y, button);
    if (down) {
        s.app->mousePressed(x, y, button);
        ofEvents.mousePressed.raise(args);
    } else {
        s.app->mouseReleased(x, y, button);
        // Both forms of mouseReleased are called, the one with coordinates first.
        s.app->mouseReleased();
        ofEvents.mouseReleased.raise(args);
    }
}

void mouseMotion(int x, int y) {
    LoopState& s = state();
    if (!s.app || !s.frameDrawn) return;
    setMouse(x, y);
    // A drag reports the button of the last press or release, not a button read from the motion.
    s.app->mouseDragged(x, y, s.lastButton);
    ofMouseEventArgs args = mouseArgs(x, y, s.lastButton);
    ofEvents.mouseDragged.raise(args);
}

void mousePassive(int x, int y) {
    LoopState& s = state();
    if (!s.app || !s.frameDrawn) return;
    setMouse(x, y);
    s.app->mouseMoved(x, y);
    ofMouseEventArgs args = mouseArgs(x, y, 0);
    ofEvents.mouseMoved.raise(args);
}

void resized(int w, int h) {
    LoopState& s = state();
    // The size is stored even without an app, so a resize before startRun is not lost.
    s.width = w;
    s.height = h;
    if (!s.app) return;
    s.app->windowResized(w, h);
    ofResizeEventArgs args;
    args.width = w;
    args.height = h;
    ofEvents.windowResized.raise(args);
}

void setModifiers(int mask) { state().modifiers = mask; }
int modifiers() { return state().modifiers; }

// The app passed to startRun must have been created with new, since it is deleted here.
void runExitHandler() {
    LoopState& s = state();
    ofBaseApp* app = s.app;
    if (!app) return;
    // Cleared before exit() runs, so a second call and any later turns or input return early.
    s.app = nullptr;
    app->exit();
    ofEventArgs args;
    ofEvents.exit.raise(args);
    delete app;
}

void setFrameRate(float fps) {
    // A rate of zero or less is ignored; above 1000 the budget truncates to 0 and pacing stops.
    if (fps > 0.0f) state().budgetMillis = static_cast<int>(1000.0f / fps);
}
int frameBudgetMillis() { return state().budgetMillis; }
float measuredFrameRate() { return state().frameRate; }
int frameCount() { return state().frames; }
int width() { return state().width; }
int height() { return state().height; }
void requestFullscreen(bool full) { state().pendingFullscreen = full; }
bool firstFrameDrawn() { return state().frameDrawn; }
ofBaseApp* app() { return state().app; }

void reset() {
    bool registered = state().exitHandlerRegistered;
    // Everything but the registration flag goes back to its defaults.
    state() = LoopState{};
    state().exitHandlerRegistered = registered;
}

}  // namespace ofLoop
