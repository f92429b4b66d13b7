#pragma once
// The one place that calls OpenGL: turns a recorded frame into GL calls.

#include "ofDrawList.h"

struct ofDrawBatches;

// Draws the frame in pixel coordinates: (0, 0) at the top left, y down,
// as the batches of ofDrawBatches.h, built into batches (whose buffers are
// reused from frame to frame).
void ofGLRender(const ofDrawList& frame, ofDrawBatches& batches);
// The same with buffers of the backend's own.
void ofGLRender(const ofDrawList& frame);
