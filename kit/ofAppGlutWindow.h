#pragma once
// The window on the classic GLUT interface. Its callbacks forward to the
// main-loop core (ofLoopCore), which holds every rule of the loop.

#include "ofAppBaseWindow.h"

class ofAppGlutWindow : public ofAppBaseWindow {
public:
    void setupOpenGL(int width, int height, int screenMode) override;
    void runAppViaInfiniteLoop(ofBaseApp* app) override;  // never returns
    void setWindowTitle(const std::string& title) override;
    void setVerticalSync(bool on) override;

private:
    int createdWidth_ = 0, createdHeight_ = 0;
};
