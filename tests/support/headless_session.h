#pragma once
// The editor run without a window system: a headless window with a manual
// clock, driving the real main-loop core, as unit tests, fuzz targets and
// benchmarks start it and stop it (close, then open again: a new run).

#include "ofAppHeadlessWindow.h"
#include "ofAppRunner.h"
#include "ofClock.h"
#include "ofConstants.h"
#include "ofLoopCore.h"

struct HeadlessSession {
    // Fresh loop state; the clock at 1,000 ms on 5 March 2010, 9:07:04; a
    // window of width x height at 60 frames a second.
    void open(int width = 1280, int height = 720, int mode = OF_WINDOW) {
        ofLoop::reset();
        clock.millis = 1000;
        clock.setDate(2010, 3, 5, 9, 7, 4);
        clock.install();
        ofSetupOpenGL(&window, width, height, mode);
        ofSetFrameRate(60);
    }

    // Runs the app as the runner does and reports the size as a window system does.
    template <class App>
    App* start(App* app) {
        ofRunApp(app);
        window.reportSize();
        return app;
    }

    // The app's exit, then the loop state and the clock put back.
    void close() {
        ofLoop::runExitHandler();
        ofLoop::reset();
        ofResetClockSource();
    }

    ofManualClock clock;
    ofAppHeadlessWindow window;
};
