#pragma once
// A headless window with a manual clock, driving the real main-loop core.

#include "ofAppHeadlessWindow.h"
#include "ofAppRunner.h"
#include "ofBaseApp.h"
#include "ofClock.h"
#include "ofLoopCore.h"

#include <gtest/gtest.h>

class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override {
        ofLoop::reset();
        clock.millis = 1000;
        clock.setDate(2010, 3, 5, 9, 7, 4);
        clock.install();
        ofSetupOpenGL(&window, 1280, 720, OF_WINDOW);
        ofSetFrameRate(60);
    }
    void TearDown() override {
        ofLoop::runExitHandler();
        ofLoop::reset();
        ofResetClockSource();
    }
    // Start the app as the runner does and report the size like a window system.
    template <class App>
    App* start(App* app) {
        ofRunApp(app);
        window.reportSize();
        return app;
    }

    ofManualClock clock;
    ofAppHeadlessWindow window;
};
