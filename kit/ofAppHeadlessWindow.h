#pragma once
// A window without a window system, for tests. It drives the main-loop core
// through the same entry points as the GLUT window, in the kit's codes;
// tests feed it input and turns, and read each frame's draw list.

#include "ofAppBaseWindow.h"
#include "ofConstants.h"
#include "ofDrawList.h"

#include <string>

class ofAppHeadlessWindow : public ofAppBaseWindow {
public:
    void setupOpenGL(int width, int height, int screenMode) override;
    // Runs the start of the loop (setup, update, events) and returns.
    void runAppViaInfiniteLoop(ofBaseApp* app) override;
    void setWindowTitle(const std::string& title) override { title_ = title; }
    void setVerticalSync(bool on) override { verticalSync_ = on; }

    void present(const ofDrawList& frame) override { lastFrame_ = frame; }
    void postRedisplay() override { redisplay_ = true; }
    // Fills screenWidth x screenHeight, or goes back to the created size.
    void applyFullscreen(bool full) override;

    // One idle turn then one display turn, as GLUT runs them.
    void frame();
    void idle();
    void display();
    // Reports the size before the first frame, as a window system does.
    void reportSize();

    // Input as a window forwards it. key: a kit code, a character 0 to 255
    // or a special key (OF_KEY_F1 ...); mods: OF_MODIFIER_* bits.
    void keyPress(int key, int mods = 0);
    void keyRelease(int key, int mods = 0);
    // Modifier keys alone went down or up: mods is the mask now held.
    void modifierKeys(int mods);
    void mousePress(int x, int y, int button = 0, int mods = 0);
    void mouseRelease(int x, int y, int button = 0, int mods = 0);
    void mouseDrag(int x, int y);  // modifiers: as last set
    void mouseMove(int x, int y);
    // The user (or the window system) gave the window another size.
    void resize(int width, int height);

    const ofDrawList& lastFrame() const { return lastFrame_; }
    const std::string& title() const { return title_; }
    bool verticalSync() const { return verticalSync_; }
    bool redisplayRequested() const { return redisplay_; }
    bool isFullscreen() const { return fullscreen_; }

    int screenWidth = 1920, screenHeight = 1080;

private:
    int createdWidth_ = OF_DEFAULT_WINDOW_WIDTH, createdHeight_ = OF_DEFAULT_WINDOW_HEIGHT;
    std::string title_;
    bool verticalSync_ = true;
    bool redisplay_ = false;
    bool fullscreen_ = false;
    ofDrawList lastFrame_;
};
