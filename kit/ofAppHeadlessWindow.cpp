/*
 * Test window that drives the ofLoop core with no window system, forwarding each call a test makes
 * straight to the matching ofLoop entry point. setupOpenGL keeps the created size so that
 * applyFullscreen can report either the screen size or that size. idle and display are the two
 * turns that frame runs in GLUT's order. Every key and button event sets the modifier mask first,
 * so the loop's handlers read the mask of the event they handle.
 */
#include "ofAppHeadlessWindow.h"

#include "ofLoopCore.h"

void ofAppHeadlessWindow::setupOpenGL(int width, int height, int screenMode) {
    createdWidth_ = width;
    createdHeight_ = height;
    fullscreen_ = screenMode == OF_FULLSCREEN;
    // Only fullscreen reports a size here; a windowed start leaves the first report to reportSize
    // or resize.
    if (fullscreen_) ofLoop::resized(screenWidth, screenHeight);
}

void ofAppHeadlessWindow::runAppViaInfiniteLoop(ofBaseApp* app) { ofLoop::startRun(app); }

void ofAppHeadlessWindow::applyFullscreen(bool full) {
    fullscreen_ = full;
    // Leaving fullscreen reports the size setupOpenGL recorded, or 1280 x 720 when setupOpenGL
    // never ran.
    if (full) ofLoop::resized(screenWidth, screenHeight);
    else ofLoop::resized(createdWidth_, createdHeight_);
}

void ofAppHeadlessWindow::reportSize() { ofLoop::resized(ofLoop::width(), ofLoop::height()); }

void ofAppHeadlessWindow::idle() {
    // Cleared before the turn, so a postRedisplay made during this turn stays visible to
    // redisplayRequested afterwards.
    redisplay_ = false;
    ofLoop::idleTurn();
}

void ofAppHeadlessWindow::display() { ofLoop::displayTurn(); }

void ofAppHeadlessWindow::frame() {
    idle();
    display();
}

void ofAppHeadlessWindow::keyPress(int key, int mods) {
    ofLoop::setModifiers(mods);
    ofLoop::keyDown(key);
}
void ofAppHeadlessWindow::keyRelease(int key, int mods) {
    ofLoop::setModifiers(mods);
    ofLoop::keyUp(key);
}
void ofAppHeadlessWindow::modifierKeys(int mods) { ofLoop::setModifiers(mods); }
void ofAppHeadlessWindow::mousePress(int x, int y, int button, int mods) {
    ofLoop::setModifiers(mods);
    ofLoop::mouseButton(button, true, x, y);
}
void ofAppHeadlessWindow::mouseRelease(int x, int y, int button, int mods) {
    ofLoop::setModifiers(mods);
    ofLoop::mouseButton(button, false, x, y);
}
// Leaves the modifier mask as the last press, release or modifierKeys call set it.
void ofAppHeadlessWindow::mouseDrag(int x, int y) { ofLoop::mouseMotion(x, y); }
void ofAppHeadlessWindow::mouseMove(int x, int y) { ofLoop::mousePassive(x, y); }
void ofAppHeadlessWindow::resize(int width, int height) { ofLoop::resized(width, height); }
