#include "ofGLBackend.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Integer coordinates name pixels: the whole frame is shifted by 3/8 so that
// a line through whole coordinates lies squarely on one pixel row or column,
// a line at x = 310 lighting column 310 and not its neighbour.
constexpr float kPixelShift = static_cast<float>(OF_PIXEL_SHIFT);

// The GL state last set in this frame, and the glBegin still open. A
// matrix change makes the driver flush the vertices queued so far as a draw
// of its own, so the translation is applied to the vertices here and the
// matrix stays put for the whole frame; other state is only set when it
// changes, and runs of separate lines or of pixel rectangles in unchanged
// state share one glBegin. A software renderer pays, in time and in memory
// held until the frame is done, for every draw and every primitive it is
// handed.
struct Batcher {
    bool valid = false;
    bool blend = false, smooth = false;
    float lineWidth = 0.0f;
    GLenum open = 0;
    bool isOpen = false;

    void close() {
        if (isOpen) glEnd();
        isOpen = false;
    }

    // Blending, smoothing and line width as s asks; ends an open glBegin
    // when any of them changes.
    void setState(const ofDrawState& s) {
        const bool wantBlend = s.blending || s.smoothing;
        // Without smoothing a line is a whole number of pixels wide, at least
        // one (0.5 draws one pixel); drivers differ below 1, so it is settled here.
        const float width = s.smoothing ? s.lineWidth : std::max(1.0f, std::round(s.lineWidth));
        const bool same = valid && wantBlend == blend && s.smoothing == smooth && width == lineWidth;
        if (!same) {
            close();
            if (wantBlend) {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            } else {
                glDisable(GL_BLEND);
            }
            if (s.smoothing) glEnable(GL_LINE_SMOOTH);
            else glDisable(GL_LINE_SMOOTH);
            glLineWidth(width);
            valid = true;
            blend = wantBlend;
            smooth = s.smoothing;
            lineWidth = width;
        }
    }

    // Sets the state for s and leaves a glBegin(mode) open. Only GL_LINES and
    // GL_QUADS stay open for the next primitive; other modes end with end().
    void begin(const ofDrawState& s, GLenum mode) {
        setState(s);
        if (isOpen && open != mode) close();
        glColor4ub(s.color.r, s.color.g, s.color.b, s.color.a);  // allowed inside glBegin
        if (!isOpen) {
            glBegin(mode);
            open = mode;
            isOpen = true;
        }
    }
    void end() {
        if (open != GL_LINES && open != GL_QUADS) close();
    }
};

void drawVertices(Batcher& batch, GLenum mode, const ofPrimitive& p) {
    const float tx = p.state.tx, ty = p.state.ty, tz = p.state.tz;
    batch.begin(p.state, mode);
    for (const ofVertex2& v : p.vertices) glVertex3f(v.x + tx, v.y + ty, tz);
    batch.end();
}

// Rectangles of whole pixels, computed when the frame was recorded: their
// edges fall on pixel boundaries, so the rasteriser lights exactly them.
// Text stands at depth 0 whatever the translation, as glyph bitmaps did.
void drawPixels(Batcher& batch, const ofPrimitive& p) {
    if (p.pixels.empty()) return;
    const float z = p.kind == ofPrimitiveKind::Text ? 0.0f : p.state.tz;
    batch.begin(p.state, GL_QUADS);
    for (const ofPixelRect& r : p.pixels) {
        const float x0 = r.x0 - kPixelShift, y0 = r.y0 - kPixelShift;
        const float x1 = r.x1 - kPixelShift, y1 = r.y1 - kPixelShift;
        glVertex3f(x0, y0, z);
        glVertex3f(x1, y0, z);
        glVertex3f(x1, y1, z);
        glVertex3f(x0, y1, z);
    }
    batch.end();
}

}  // namespace

void ofGLRender(const ofDrawList& frame) {
    glViewport(0, 0, frame.width, frame.height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, frame.width, frame.height, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(kPixelShift, kPixelShift, 0.0f);
    glDisable(GL_DEPTH_TEST);

    Batcher batch;
    for (const ofPrimitive& p : frame.primitives) {
        switch (p.kind) {
            case ofPrimitiveKind::Clear:
                batch.close();
                glClearColor(p.state.color.r / 255.0f, p.state.color.g / 255.0f, p.state.color.b / 255.0f, 1.0f);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                break;
            case ofPrimitiveKind::Line:
                if (p.drawnAsPixels) drawPixels(batch, p);
                else drawVertices(batch, GL_LINES, p);
                break;
            case ofPrimitiveKind::LineStrip:
                drawVertices(batch, GL_LINE_STRIP, p);
                break;
            case ofPrimitiveKind::LineLoop:
                if (p.drawnAsPixels) drawPixels(batch, p);
                else drawVertices(batch, GL_LINE_LOOP, p);
                break;
            case ofPrimitiveKind::Polygon:
            case ofPrimitiveKind::Text:
                drawPixels(batch, p);
                break;
        }
    }
    batch.close();
    glFlush();
}
