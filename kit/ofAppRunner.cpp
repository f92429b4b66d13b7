#include "ofAppRunner.h"

#include "ofConstants.h"
#include "ofLoopCore.h"

#include <csignal>
#include <cstdio>

void ofSetupOpenGL(ofAppBaseWindow* window, int width, int height, int screenMode) {
    // Diagnostics reach the console line by line, also through a pipe or into a file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // A file size limit makes a write fail (EFBIG), which a save reports and
    // undoes, rather than end the program with the edits unsaved.
    std::signal(SIGXFSZ, SIG_IGN);
    ofLoop::attachWindow(window, width, height);
    window->setupOpenGL(width, height, screenMode);
}

void ofRunApp(ofBaseApp* app) {
    if (ofAppBaseWindow* window = ofLoop::window()) window->runAppViaInfiniteLoop(app);
}

void ofSetFrameRate(int targetRate) { ofLoop::setFrameRate(static_cast<float>(targetRate)); }
float ofGetFrameRate() { return ofLoop::measuredFrameRate(); }
int ofGetFrameNum() { return ofLoop::frameCount(); }
void ofSetVerticalSync(bool on) {
    if (ofAppBaseWindow* window = ofLoop::window()) window->setVerticalSync(on);
}
void ofSetWindowTitle(const std::string& title) {
    if (ofAppBaseWindow* window = ofLoop::window()) window->setWindowTitle(title);
}

int ofGetWidth() { return ofLoop::width(); }
int ofGetHeight() { return ofLoop::height(); }
void ofSetFullscreen(bool fullscreen) { ofLoop::requestFullscreen(fullscreen); }

int ofGetKeyModifiers() { return ofLoop::modifiers(); }
bool ofGetModifierAltDown() { return (ofLoop::modifiers() & OF_MODIFIER_ALT) != 0; }
bool ofGetModifierShiftDown() { return (ofLoop::modifiers() & OF_MODIFIER_SHIFT) != 0; }
bool ofGetModifierControlDown() { return (ofLoop::modifiers() & OF_MODIFIER_CONTROL) != 0; }
