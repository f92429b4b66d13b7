/*
 * Records 2-D drawing into one frame draw list held by a shared recorder, instead of drawing
 * anything. Setter calls change the current draw state, and each shape call copies that state into
 * a primitive. Filled polygons, and outlined rectangles drawn one pixel wide, also get their lit
 * pixels worked out here from the state's translation and the size given to the last
 * ofBeginFrameRecording. Vertices collected between ofBeginShape and ofEndShape become a single
 * primitive.
 */
#include "ofGraphics.h"

#include "ofPolygonFill.h"

#include <cmath>
#include <vector>

namespace {

// Everything the drawing calls share: the state that later calls change and the list they append
// to.
struct Recorder {
    ofColorRGBA background{0, 0, 0, 255};
    ofDrawState state;
    std::vector<ofDrawState> matrixStack;  // only the translation is restored
    ofDrawList list;
    bool shapeOpen = false;
    std::vector<ofVertex2> shape;
};

// A function-local static, so every call in the process works on one recorder, built on first use.
Recorder& rec() {
    static Recorder r;
    return r;
}

// Out-of-range channels saturate: 300 gives 255, -5 gives 0.
unsigned char clampByte(int v) { return static_cast<unsigned char>(v < 0 ? 0 : (v > 255 ? 255 : v)); }

// The primitive takes a copy of the current state. The returned reference points into the list's
// vector, so it holds only until the next primitive is pushed.
ofPrimitive& emit(ofPrimitiveKind kind, std::vector<ofVertex2> vertices) {
    ofPrimitive p;
    p.kind = kind;
    p.state = rec().state;
    p.vertices = std::move(vertices);
    // Only the x and y translation reach the fill; tz is ignored here.
    if (kind == ofPrimitiveKind::Polygon)
        ofFillPixels(p.vertices, p.state.tx, p.state.ty, rec().list.width, rec().list.height, p.pixels);
    rec().list.primitives.push_back(std::move(p));
    return rec().list.primitives.back();
}

// A closed figure: filled as a polygon or outlined as a closed line.
ofPrimitive& emitClosed(std::vector<ofVertex2> vertices) {
    return emit(rec().state.fill ? ofPrimitiveKind::Polygon : ofPrimitiveKind::LineLoop, std::move(vertices));
}

// Whether lines are drawn one pixel wide: no smoothing, and a width that
// rounds to at most 1 (the backend's rule).
bool onePixelLines(const ofDrawState& s) { return !s.smoothing && std::round(s.lineWidth) <= 1.0f; }

}  // namespace

// Used only at the next ofBeginFrameRecording, so a change made mid-frame clears the following
// frame.
void ofBackground(int r, int g, int b) { rec().background = {clampByte(r), clampByte(g), clampByte(b), 255}; }

void ofSetColor(int r, int g, int b) { ofSetColor(r, g, b, 255); }
void ofSetColor(int r, int g, int b, int a) { rec().state.color = {clampByte(r), clampByte(g), clampByte(b), clampByte(a)}; }
// For example 0xFF8000 splits into red 255, green 128, blue 0.
void ofSetColor(int hex) { ofSetColor((hex >> 16) & 0xff, (hex >> 8) & 0xff, hex & 0xff, 255); }
void ofFill() { rec().state.fill = true; }
void ofNoFill() { rec().state.fill = false; }
void ofSetRectMode(ofRectMode mode) { rec().state.rectMode = mode; }
void ofEnableAlphaBlending() { rec().state.blending = true; }
void ofDisableAlphaBlending() { rec().state.blending = false; }
// Smoothing brings its own blending with it, as line smoothing needs.
void ofEnableSmoothing() { rec().state.smoothing = true; }
void ofDisableSmoothing() { rec().state.smoothing = false; }
void ofSetLineWidth(float width) { rec().state.lineWidth = width; }

// The whole state is saved, but ofPopMatrix takes back only the translation, so colour or fill
// changes made inside a push stay in force after the pop.
void ofPushMatrix() { rec().matrixStack.push_back(rec().state); }
void ofPopMatrix() {
    // A pop with nothing pushed does nothing.
    if (rec().matrixStack.empty()) return;
    const ofDrawState& saved = rec().matrixStack.back();
    rec().state.tx = saved.tx;
    rec().state.ty = saved.ty;
    rec().state.tz = saved.tz;
    rec().matrixStack.pop_back();
}
// Translations add up: two calls of ofTranslate(10, 0) leave tx at 20.
void ofTranslate(float x, float y, float z) {
    rec().state.tx += x;
    rec().state.ty += y;
    rec().state.tz += z;
}

void ofLine(float x1, float y1, float x2, float y2) { emit(ofPrimitiveKind::Line, {{x1, y1}, {x2, y2}}); }

void ofCircle(float x, float y, float radius) {
    const int corners = 22;
    std::vector<ofVertex2> v;
    v.reserve(corners);
    for (int k = 0; k < corners; ++k) {
        // Corner k sits at angle k times 2π/22, so corner 0 is (x + radius, y).
        double angle = 2.0 * M_PI * k / corners;
        v.push_back({static_cast<float>(x + radius * std::cos(angle)), static_cast<float>(y + radius * std::sin(angle))});
    }
    emitClosed(std::move(v));
}

void ofRect(float x, float y, float w, float h) {
    // In centre mode (x, y) is the middle: x 10 with w 4 gives corners at 8 and 12.
    if (rec().state.rectMode == OF_RECTMODE_CENTER) {
        x -= w / 2.0f;
        y -= h / 2.0f;
    }
    ofPrimitive& p = emitClosed({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}});
    // An outlined rectangle lights the border of the block its fill would
    // light, so a 7 x 7 square is seven pixels each way, corners included,
    // wherever it lies; a line loop through corners on half pixels would be
    // eight wide and miss a corner. Wider or smoothed lines stay lines.
    if (p.kind == ofPrimitiveKind::LineLoop && onePixelLines(p.state))
        ofRectRingPixels(x, y, x + w, y + h, p.state.tx, p.state.ty, rec().list.width, rec().list.height, p.pixels);
}

void ofBeginShape() {
    rec().shapeOpen = true;
    rec().shape.clear();
}

void ofVertex(float x, float y) { rec().shape.push_back({x, y}); }

// Needs a previous vertex as the curve's start; on an empty shape the call adds nothing.
void ofBezierVertex(float x1, float y1, float x2, float y2, float x3, float y3) {
    std::vector<ofVertex2>& s = rec().shape;
    if (s.empty()) return;
    const float x0 = s.back().x, y0 = s.back().y;
    for (int i = 0; i <= 19; ++i) {
        // t runs 0 to 1 in 19 steps, so the first sample repeats the start vertex and the last
        // equals (x3, y3).
        float t = i / 19.0f;
        float u = 1.0f - t;
        float a = u * u * u, b = 3.0f * u * u * t, c = 3.0f * u * t * t, d = t * t * t;
        s.push_back({a * x0 + b * x1 + c * x2 + d * x3, a * y0 + b * y1 + c * y2 + d * y3});
    }
}

// Moving the vertices out and clearing leaves the recorder ready for the next ofBeginShape; an
// empty shape records nothing.
void ofEndShape(bool close) {
    std::vector<ofVertex2> v = std::move(rec().shape);
    rec().shape.clear();
    rec().shapeOpen = false;
    if (v.empty()) return;
    // Closing repeats the first vertex at the end, which turns an outline into a loop.
    if (close) v.push_back(v.front());
    if (rec().state.fill) emit(ofPrimitiveKind::Polygon, std::move(v));
    else emit(ofPrimitiveKind::LineStrip, std::move(v));
}

// Text goes straight onto the list without emit, so no pixels are computed for it.
void ofDrawBitmapString(const std::string& text, float x, float y) {
    ofPrimitive p;
    p.kind = ofPrimitiveKind::Text;
    p.state = rec().state;
    p.text = text;
    p.x = x;
    p.y = y;
    rec().list.primitives.push_back(std::move(p));
}

const ofDrawState& ofGetDrawState() { return rec().state; }

// Only the primitives, the translation and the matrix stack are reset; colour, fill, line width
// and the other settings carry over from frame to frame.
void ofBeginFrameRecording(int width, int height) {
    Recorder& r = rec();
    r.list.primitives.clear();
    r.list.width = width;
    r.list.height = height;
    r.matrixStack.clear();
    r.state.tx = r.state.ty = r.state.tz = 0.0f;
    ofPrimitive clear;
    clear.kind = ofPrimitiveKind::Clear;
    clear.state = r.state;
    clear.state.color = r.background;
    // The Clear primitive is always first, with the background colour in place of the drawing
    // colour.
    r.list.primitives.push_back(std::move(clear));
}

const ofDrawList& ofGetFrameDrawList() { return rec().list; }
