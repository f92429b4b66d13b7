#pragma once
// One frame of drawing, recorded as primitives with the state they were
// drawn in. The kit's drawing functions append here; one backend turns the
// list into OpenGL calls, and tests read it directly.

#include "ofConstants.h"

#include <string>
#include <vector>

struct ofColorRGBA {
    unsigned char r = 255, g = 255, b = 255, a = 255;
    bool operator==(const ofColorRGBA& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const ofColorRGBA& o) const { return !(*this == o); }
};

struct ofVertex2 {
    float x = 0.0f, y = 0.0f;
    bool operator==(const ofVertex2& o) const { return x == o.x && y == o.y; }
};

struct ofDrawState {
    ofColorRGBA color;
    bool fill = true;           // fill mode (true) or outline mode
    bool blending = false;      // source-alpha blending
    bool smoothing = false;     // line smoothing
    float lineWidth = 1.0f;
    ofRectMode rectMode = OF_RECTMODE_CORNER;
    float tx = 0.0f, ty = 0.0f, tz = 0.0f;  // accumulated translation
};

enum class ofPrimitiveKind {
    Clear,      // the whole window to state.color
    Line,       // two vertices
    LineStrip,  // open strip through the vertices in order
    LineLoop,   // closed line through the vertices
    Polygon,    // filled, tessellated with the odd winding rule
    Text,       // bitmap text: text at (x, y), the baseline's left end
};

struct ofPrimitive {
    ofPrimitiveKind kind = ofPrimitiveKind::Clear;
    ofDrawState state;
    std::vector<ofVertex2> vertices;  // in the coordinates in force (before state's translation)
    std::string text;
    float x = 0.0f, y = 0.0f;
    bool convex = false;  // a Polygon known to be convex (circles, rectangles): no tessellation needed

    // A vertex in window pixels: the translation applied.
    ofVertex2 windowVertex(size_t i) const { return {vertices[i].x + state.tx, vertices[i].y + state.ty}; }
};

struct ofDrawList {
    int width = 0, height = 0;  // window size the frame was drawn at
    std::vector<ofPrimitive> primitives;
};
