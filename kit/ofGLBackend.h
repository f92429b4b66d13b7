#pragma once
// The one place that calls OpenGL: turns a recorded frame into GL calls.

#include "ofDrawList.h"

// Draws the frame in pixel coordinates: (0, 0) at the top left, y down.
void ofGLRender(const ofDrawList& frame);
