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

// Window pixels: integer coordinates name pixels. The backend shifts all
// drawing by 3/8 of a pixel, so that a line through whole coordinates lies
// squarely on one pixel row or column; pixel (k, l) therefore covers window
// coordinates [k - 3/8, k + 5/8) x [l - 3/8, l + 5/8), and its centre lies at
// (k + 1/8, l + 1/8). Fills are computed against these centres.
constexpr double OF_PIXEL_SHIFT = 0.375;
constexpr double OF_PIXEL_CENTRE = 0.5 - OF_PIXEL_SHIFT;

// Pixels x0 .. x1 - 1 of rows y0 .. y1 - 1 (rows counted from the top).
struct ofPixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool operator==(const ofPixelRect& o) const { return x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1; }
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
    LineLoop,   // closed line through the vertices (a rectangle's: its pixels are computed)
    Polygon,    // filled by the odd winding rule: its pixels are computed when recorded
    Text,       // bitmap text: text at (x, y), the baseline's left end
};

struct ofPrimitive {
    ofPrimitiveKind kind = ofPrimitiveKind::Clear;
    ofDrawState state;
    std::vector<ofVertex2> vertices;  // in the coordinates in force (before state's translation)
    std::string text;
    float x = 0.0f, y = 0.0f;
    // The window pixels this primitive lights, worked out when it was
    // recorded: a fill's pixels, or the one-pixel ring of an outlined
    // rectangle. The backend draws these in place of the vertices; for a
    // Polygon they are the whole result, even when empty.
    std::vector<ofPixelRect> pixels;

    // A vertex in window pixels: the translation applied.
    ofVertex2 windowVertex(size_t i) const { return {vertices[i].x + state.tx, vertices[i].y + state.ty}; }
};

struct ofDrawList {
    int width = 0, height = 0;  // window size the frame was drawn at
    std::vector<ofPrimitive> primitives;
};
