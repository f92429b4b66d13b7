#pragma once
// The one place that calls OpenGL: turns a recorded frame into GL calls.

#include "ofDrawList.h"

// Draws the frame in pixel coordinates: (0, 0) at the top left, y down.
void ofGLRender(const ofDrawList& frame);

// Buffer-swap interval (0: no vertical sync), where the driver offers it.
void ofGLSetSwapInterval(int interval);

// Whether a space-separated extension list names ext as a whole word.
bool ofGLHasExtension(const char* list, const char* ext);
