#pragma once
// The kit's global entry points: window set-up, the run, loop settings and
// window queries.

#include "ofAppBaseWindow.h"

class ofBaseApp;

void ofSetupOpenGL(ofAppBaseWindow* window, int width, int height, int screenMode);
void ofRunApp(ofBaseApp* app);  // with a real window it never returns

void ofSetFrameRate(int targetRate);
float ofGetFrameRate();
int ofGetFrameNum();
void ofSetVerticalSync(bool on);
void ofSetWindowTitle(const std::string& title);

int ofGetWidth();
int ofGetHeight();
// Carried out at the start of the next display turn.
void ofSetFullscreen(bool fullscreen);

// The modifier state as of the input event being handled.
int ofGetKeyModifiers();
bool ofGetModifierAltDown();
bool ofGetModifierShiftDown();
bool ofGetModifierControlDown();
