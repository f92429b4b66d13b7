#pragma once
// The window on the classic GLUT interface. It turns GLUT's callbacks into
// the main-loop core's entry points in the kit's own codes (ofGlutInput),
// draws the frames it is handed through the OpenGL backend and owns the swap
// control. One per process, as GLUT has one main loop.

#include "ofAppBaseWindow.h"

class ofAppGlutWindow : public ofAppBaseWindow {
public:
    void setupOpenGL(int width, int height, int screenMode) override;
    void runAppViaInfiniteLoop(ofBaseApp* app) override;  // never returns
    void setWindowTitle(const std::string& title) override;
    void setVerticalSync(bool on) override;

    void present(const ofDrawList& frame) override;
    void postRedisplay() override;
    void applyFullscreen(bool full) override;
};
