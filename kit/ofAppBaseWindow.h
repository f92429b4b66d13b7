#pragma once
// What the runner asks of a window: create it, run the loop, title, sync.

#include <string>

class ofBaseApp;

class ofAppBaseWindow {
public:
    virtual ~ofAppBaseWindow() = default;
    virtual void setupOpenGL(int width, int height, int screenMode) = 0;
    virtual void runAppViaInfiniteLoop(ofBaseApp* app) = 0;
    virtual void setWindowTitle(const std::string& title) = 0;
    virtual void setVerticalSync(bool on) = 0;
};
