#include "ofGraphics.h"

#include "ofBitmapFont.h"
#include "ofLinePixels.h"
#include "ofPolygonFill.h"

#include <cmath>
#include <vector>

namespace {

struct Recorder {
    ofColorRGBA background{0, 0, 0, 255};
    ofDrawState state;
    std::vector<ofDrawState> matrixStack;  // only the translation is restored
    ofDrawList list;
    bool shapeOpen = false;
    std::vector<ofVertex2> shape;
    ofFillScratch fillScratch;
};

Recorder& rec() {
    static Recorder r;
    return r;
}

unsigned char clampByte(int v) { return static_cast<unsigned char>(v < 0 ? 0 : (v > 255 ? 255 : v)); }

bool sameState(const ofDrawState& a, const ofDrawState& b) {
    return a.color == b.color && a.fill == b.fill && a.blending == b.blending && a.smoothing == b.smoothing &&
           a.lineWidth == b.lineWidth && a.rectMode == b.rectMode && a.tx == b.tx && a.ty == b.ty && a.tz == b.tz;
}

// A new primitive in the state in force (shared with the primitive before
// when unchanged), its vertices and pixels still to be appended.
ofPrimitiveRecord& begin(ofPrimitiveKind kind, const ofDrawState& state) {
    ofDrawList& l = rec().list;
    if (l.states.empty() || !sameState(l.states.back(), state)) l.states.push_back(state);
    ofPrimitiveRecord p;
    p.kind = kind;
    p.state = static_cast<uint32_t>(l.states.size() - 1);
    p.firstVertex = static_cast<uint32_t>(l.vertices.size());
    p.firstPixel = static_cast<uint32_t>(l.pixels.size());
    p.firstChar = static_cast<uint32_t>(l.text.size());
    l.records.push_back(p);
    return l.records.back();
}

// Counts what was appended to the buffers since begin.
void finish(ofPrimitiveRecord& p) {
    const ofDrawList& l = rec().list;
    p.vertexCount = static_cast<uint32_t>(l.vertices.size()) - p.firstVertex;
    p.pixelCount = static_cast<uint32_t>(l.pixels.size()) - p.firstPixel;
    p.charCount = static_cast<uint32_t>(l.text.size()) - p.firstChar;
}

ofSpan<ofVertex2> vertexSpan(const ofPrimitiveRecord& p) {
    return {rec().list.vertices.data() + p.firstVertex, rec().list.vertices.size() - p.firstVertex};
}

// A primitive whose vertices were just appended: a Polygon's fill worked out.
void endVertices(ofPrimitiveRecord& p) {
    ofDrawList& l = rec().list;
    if (p.kind == ofPrimitiveKind::Polygon) {
        const ofDrawState& s = l.states[p.state];
        ofAppendFillPixels(vertexSpan(p), s.tx, s.ty, l.width, l.height, l.pixels, rec().fillScratch);
        p.drawnAsPixels = true;
    }
    finish(p);
}

ofPrimitiveKind closedKind() { return rec().state.fill ? ofPrimitiveKind::Polygon : ofPrimitiveKind::LineLoop; }

// Whether lines are drawn one pixel wide: no smoothing, and a width that
// rounds to at most 1 (the backend's rule).
bool onePixelLines(const ofDrawState& s) { return !s.smoothing && std::round(s.lineWidth) <= 1.0f; }

// The corners of a circle: a regular 22-gon from the angle 0, its cosines
// and sines worked out once.
constexpr int kCircleCorners = 22;
struct CircleAngles {
    double cosine[kCircleCorners], sine[kCircleCorners];
    CircleAngles() {
        for (int k = 0; k < kCircleCorners; ++k) {
            const double angle = 2.0 * M_PI * k / kCircleCorners;
            cosine[k] = std::cos(angle);
            sine[k] = std::sin(angle);
        }
    }
};

// The Bernstein weights of the 20 samples t = i / 19 of a cubic, worked out once.
struct BezierWeights {
    float a[20], b[20], c[20], d[20];
    BezierWeights() {
        for (int i = 0; i <= 19; ++i) {
            const float t = i / 19.0f;
            const float u = 1.0f - t;
            a[i] = u * u * u;
            b[i] = 3.0f * u * u * t;
            c[i] = 3.0f * u * t * t;
            d[i] = t * t * t;
        }
    }
};

}  // namespace

void ofBackground(int r, int g, int b) { rec().background = {clampByte(r), clampByte(g), clampByte(b), 255}; }

void ofSetColor(int r, int g, int b) { ofSetColor(r, g, b, 255); }
void ofSetColor(int r, int g, int b, int a) { rec().state.color = {clampByte(r), clampByte(g), clampByte(b), clampByte(a)}; }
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

void ofPushMatrix() { rec().matrixStack.push_back(rec().state); }
void ofPopMatrix() {
    if (rec().matrixStack.empty()) return;
    const ofDrawState& saved = rec().matrixStack.back();
    rec().state.tx = saved.tx;
    rec().state.ty = saved.ty;
    rec().state.tz = saved.tz;
    rec().matrixStack.pop_back();
}
void ofTranslate(float x, float y, float z) {
    rec().state.tx += x;
    rec().state.ty += y;
    rec().state.tz += z;
}

// A one-pixel line along a pixel row or column lights whole pixels, which
// are drawn as a rectangle like any fill's; other lines stay lines.
// A one-pixel line along a pixel row or column lights whole pixels, which
// are drawn as a rectangle like any fill's; other lines stay lines.
void ofLine(float x1, float y1, float x2, float y2) {
    ofDrawList& l = rec().list;
    ofPrimitiveRecord& p = begin(ofPrimitiveKind::Line, rec().state);
    l.vertices.push_back({x1, y1});
    l.vertices.push_back({x2, y2});
    const ofDrawState& s = rec().state;
    if (onePixelLines(s)) p.drawnAsPixels = ofAppendAxisLinePixels(x1, y1, x2, y2, s.tx, s.ty, l.width, l.height, l.pixels);
    finish(p);
}

void ofCircle(float x, float y, float radius) {
    static const CircleAngles angles;
    ofDrawList& l = rec().list;
    ofPrimitiveRecord& p = begin(closedKind(), rec().state);
    for (int k = 0; k < kCircleCorners; ++k)
        l.vertices.push_back({static_cast<float>(x + radius * angles.cosine[k]), static_cast<float>(y + radius * angles.sine[k])});
    endVertices(p);
}

void ofRect(float x, float y, float w, float h) {
    if (rec().state.rectMode == OF_RECTMODE_CENTER) {
        x -= w / 2.0f;
        y -= h / 2.0f;
    }
    ofDrawList& l = rec().list;
    ofPrimitiveRecord& p = begin(closedKind(), rec().state);
    l.vertices.insert(l.vertices.end(), {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}});
    // An outlined rectangle lights the border of the block its fill would
    // light, so a 7 x 7 square is seven pixels each way, corners included,
    // wherever it lies; a line loop through corners on half pixels would be
    // eight wide and miss a corner. Wider or smoothed lines stay lines.
    const ofDrawState& s = rec().state;
    if (p.kind == ofPrimitiveKind::LineLoop && onePixelLines(s)) {
        const size_t before = l.pixels.size();
        ofAppendRectRingPixels(x, y, x + w, y + h, s.tx, s.ty, l.width, l.height, l.pixels);
        p.drawnAsPixels = l.pixels.size() > before;
    }
    endVertices(p);
}

void ofBeginShape() {
    rec().shapeOpen = true;
    rec().shape.clear();
}

void ofVertex(float x, float y) { rec().shape.push_back({x, y}); }

void ofBezierVertex(float x1, float y1, float x2, float y2, float x3, float y3) {
    static const BezierWeights w;
    std::vector<ofVertex2>& s = rec().shape;
    if (s.empty()) return;
    const float x0 = s.back().x, y0 = s.back().y;
    const size_t at = s.size();
    s.resize(at + 20);
    ofVertex2* out = s.data() + at;
    for (int i = 0; i <= 19; ++i)
        out[i] = {w.a[i] * x0 + w.b[i] * x1 + w.c[i] * x2 + w.d[i] * x3,
                  w.a[i] * y0 + w.b[i] * y1 + w.c[i] * y2 + w.d[i] * y3};
}

void ofEndShape(bool close) {
    std::vector<ofVertex2>& v = rec().shape;
    rec().shapeOpen = false;
    if (v.empty()) return;
    ofDrawList& l = rec().list;
    ofPrimitiveRecord& p = begin(rec().state.fill ? ofPrimitiveKind::Polygon : ofPrimitiveKind::LineStrip, rec().state);
    l.vertices.insert(l.vertices.end(), v.begin(), v.end());
    if (close) l.vertices.push_back(v.front());
    v.clear();
    endVertices(p);
}

void ofDrawBitmapString(const std::string& text, float x, float y) {
    ofDrawList& l = rec().list;
    ofPrimitiveRecord& p = begin(ofPrimitiveKind::Text, rec().state);
    p.x = x;
    p.y = y;
    l.text += text;
    const ofDrawState& s = rec().state;
    ofBitmapTextPixels(text, x, y, s.tx, s.ty, l.width, l.height, l.pixels);
    p.drawnAsPixels = true;
    finish(p);
}

const ofDrawState& ofGetDrawState() { return rec().state; }

void ofBeginFrameRecording(int width, int height) {
    Recorder& r = rec();
    r.list.clear();
    r.list.width = width;
    r.list.height = height;
    r.matrixStack.clear();
    r.state.tx = r.state.ty = r.state.tz = 0.0f;
    ofDrawState clear = r.state;
    clear.color = r.background;
    finish(begin(ofPrimitiveKind::Clear, clear));
}

const ofDrawList& ofGetFrameDrawList() { return rec().list; }
