#pragma once
// A recorded frame as the few draws the backend makes: each run of
// primitives in equal line state (blending, smoothing, width) becomes one
// batch of vertices in drawing order, whatever their kinds, so every
// overlap comes out as drawn. Colour travels with each vertex. Window-free,
// so tests read exactly what the backend hands the driver.
//
// In a run of one-pixel lines (no smoothing, width 1), pixel rectangles and
// lines share one batch of lines when the run has any line: a rectangle of
// whole pixels is lit exactly by its rows (or columns) as lines on whole
// coordinates (see ofLinePixels.h), and a strip or loop by its segments. A
// run without lines is one batch of quads. Wider or smoothed lines leave
// their width to the rasteriser: rectangles stay quads beside them, and
// strips and loops keep their own batches.

#include "ofDrawList.h"

#include <cstddef>
#include <vector>

// A vertex as drawn: window coordinates before the backend's 3/8 shift.
struct ofBatchVertex {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    ofColorRGBA color;
};

enum class ofBatchMode { Clear, Quads, Lines, LineStrip, LineLoop };

struct ofDrawBatch {
    ofBatchMode mode = ofBatchMode::Quads;
    ofColorRGBA clearColor;  // for Clear
    bool blending = false;   // source-alpha blending (smoothing brings it too)
    bool smoothing = false;
    float lineWidth = 1.0f;  // as the rasteriser gets it
    size_t first = 0, count = 0;  // its vertices
};

struct ofDrawBatches {
    std::vector<ofBatchVertex> vertices;
    std::vector<ofDrawBatch> batches;
};

// The batches of frame, replacing what out held (its buffers are reused).
void ofBuildDrawBatches(const ofDrawList& frame, ofDrawBatches& out);
