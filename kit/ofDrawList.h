#pragma once
// One frame of drawing, recorded as primitives with the state they were
// drawn in, in the manner of an immediate-mode GUI's draw list: flat shared
// buffers of states, vertices, pixel rectangles and text, each primitive an
// offset and a count into them. The kit's drawing functions append here;
// one backend turns the list into OpenGL calls, and tests read it through
// the accessors.

#include "ofConstants.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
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
    Line,       // two vertices (along a pixel row or column: its pixels are computed)
    LineStrip,  // open strip through the vertices in order
    LineLoop,   // closed line through the vertices (a rectangle's: its pixels are computed)
    Polygon,    // filled by the odd winding rule: its pixels are computed when recorded
    Text,       // bitmap text: text at (x, y), the baseline's left end; its pixels are computed
};

// A primitive as recorded: its kind, and where its parts lie in the list's
// shared buffers (an offset and a count each) and its state among the
// list's states. Recording appends to those buffers, so a list kept from
// frame to frame records without allocating once they have grown.
struct ofPrimitiveRecord {
    ofPrimitiveKind kind = ofPrimitiveKind::Clear;
    // The window pixels this primitive lights, worked out when it was
    // recorded: a fill's pixels, a text's glyphs, a one-pixel line along a
    // pixel row or column, or the one-pixel ring of an outlined rectangle.
    // When drawnAsPixels the backend draws these in place of the vertices,
    // even when none (all of it off the window).
    bool drawnAsPixels = false;
    uint32_t state = 0;
    uint32_t firstVertex = 0, vertexCount = 0;  // in the coordinates in force (before the state's translation)
    uint32_t firstPixel = 0, pixelCount = 0;
    uint32_t firstChar = 0, charCount = 0;  // the text
    float x = 0.0f, y = 0.0f;               // where a text starts
};

// A read-only run of items in one of the list's buffers.
template <class T>
struct ofSpan {
    const T* items = nullptr;
    size_t count = 0;
    ofSpan() = default;
    ofSpan(const T* p, size_t n) : items(p), count(n) {}
    ofSpan(const std::vector<T>& v) : items(v.data()), count(v.size()) {}  // NOLINT: a vector is a span
    const T* data() const { return items; }
    const T* begin() const { return items; }
    const T* end() const { return items + count; }
    size_t size() const { return count; }
    bool empty() const { return count == 0; }
    const T& operator[](size_t i) const { return items[i]; }
    const T& front() const { return items[0]; }
    const T& back() const { return items[count - 1]; }
    std::vector<T> toVector() const { return std::vector<T>(begin(), end()); }
    operator std::vector<T>() const { return toVector(); }  // NOLINT: a copy kept past the list's next frame
};

template <class T>
bool operator==(ofSpan<T> a, ofSpan<T> b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}
template <class T>
bool operator!=(ofSpan<T> a, ofSpan<T> b) { return !(a == b); }
template <class T>
bool operator==(ofSpan<T> a, const std::vector<T>& b) { return a == ofSpan<T>(b); }
template <class T>
bool operator!=(ofSpan<T> a, const std::vector<T>& b) { return !(a == ofSpan<T>(b)); }

// One primitive read from a list: its parts as spans into the list's
// buffers, valid while the list is unchanged.
struct ofPrimitive {
    ofPrimitiveKind kind = ofPrimitiveKind::Clear;
    bool drawnAsPixels = false;
    ofDrawState state;
    ofSpan<ofVertex2> vertices;
    ofSpan<ofPixelRect> pixels;
    std::string_view text;
    float x = 0.0f, y = 0.0f;

    // A vertex in window pixels: the translation applied.
    ofVertex2 windowVertex(size_t i) const { return {vertices[i].x + state.tx, vertices[i].y + state.ty}; }
};

struct ofDrawList {
    int width = 0, height = 0;  // window size the frame was drawn at
    std::vector<ofPrimitiveRecord> records;
    std::vector<ofDrawState> states;
    std::vector<ofVertex2> vertices;
    std::vector<ofPixelRect> pixels;
    std::string text;

    // Empties the list for a new frame, keeping its buffers.
    void clear() {
        records.clear();
        states.clear();
        vertices.clear();
        pixels.clear();
        text.clear();
    }

    size_t size() const { return records.size(); }
    ofPrimitive operator[](size_t i) const { return view(records[i]); }
    ofPrimitive back() const { return view(records.back()); }
    const ofDrawState& state(const ofPrimitiveRecord& r) const { return states[r.state]; }
    ofSpan<ofVertex2> vertexSpan(const ofPrimitiveRecord& r) const { return {vertices.data() + r.firstVertex, r.vertexCount}; }
    ofSpan<ofPixelRect> pixelSpan(const ofPrimitiveRecord& r) const { return {pixels.data() + r.firstPixel, r.pixelCount}; }
    ofPrimitive view(const ofPrimitiveRecord& r) const {
        ofPrimitive p;
        p.kind = r.kind;
        p.drawnAsPixels = r.drawnAsPixels;
        p.state = state(r);
        p.vertices = vertexSpan(r);
        p.pixels = pixelSpan(r);
        p.text = std::string_view(text.data() + r.firstChar, r.charCount);
        p.x = r.x;
        p.y = r.y;
        return p;
    }

    // The primitives in drawing order, each read as above.
    struct iterator {
        const ofDrawList* list;
        size_t i;
        ofPrimitive operator*() const { return (*list)[i]; }
        iterator& operator++() {
            ++i;
            return *this;
        }
        bool operator!=(const iterator& o) const { return i != o.i; }
    };
    iterator begin() const { return {this, 0}; }
    iterator end() const { return {this, records.size()}; }
};
