#include "ofGLBackend.h"

#include "ofBitmapFont.h"

#define GL_GLEXT_PROTOTYPES 1  // glWindowPos (OpenGL 1.4)
#include <GL/gl.h>
#include <GL/glext.h>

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
void drawPixels(Batcher& batch, const ofPrimitive& p) {
    if (p.pixels.empty()) return;
    const float z = p.state.tz;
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

// The glyphs bottom row first, as glBitmap reads them.
struct GlyphBitmaps {
    unsigned char rows[OF_BITMAP_LAST_CODE - OF_BITMAP_FIRST_CODE + 1][OF_BITMAP_CELL_ROWS];
    GlyphBitmaps() {
        for (int code = OF_BITMAP_FIRST_CODE; code <= OF_BITMAP_LAST_CODE; ++code)
            for (int r = 0; r < OF_BITMAP_CELL_ROWS; ++r)
                rows[code - OF_BITMAP_FIRST_CODE][r] = ofBitmapGlyph(code)[OF_BITMAP_CELL_ROWS - 1 - r];
    }
};

// Each glyph is one glBitmap in the current colour, blended like any other
// primitive. The raster position is set in window coordinates (glWindowPos),
// which stays valid off the window, so a text partly outside still shows its
// visible part; the translation is therefore applied here.
void drawText(const ofPrimitive& p, int height) {
    static const GlyphBitmaps bitmaps;
    const std::vector<ofBitmapGlyphPlace> glyphs = ofBitmapLayout(p.text, p.x, p.y);
    if (glyphs.empty()) return;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    const int descent = OF_BITMAP_CELL_ROWS - OF_BITMAP_ASCENT;
    for (const ofBitmapGlyphPlace& g : glyphs) {
        // Baseline row y: the cell runs from row y - 11 down to row y + 2;
        // window rows count from the bottom.
        const int x = static_cast<int>(std::floor(g.x + p.state.tx + kPixelShift));
        const int y = static_cast<int>(std::floor(g.y + p.state.ty + kPixelShift));
        glWindowPos2i(x, height - 1 - (y + descent - 1));
        glBitmap(OF_BITMAP_CELL_WIDTH, OF_BITMAP_CELL_ROWS, 0.0f, 0.0f, 0.0f, 0.0f,
                 bitmaps.rows[g.code - OF_BITMAP_FIRST_CODE]);
    }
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
                drawVertices(batch, GL_LINES, p);
                break;
            case ofPrimitiveKind::LineStrip:
                drawVertices(batch, GL_LINE_STRIP, p);
                break;
            case ofPrimitiveKind::LineLoop:
                if (p.pixels.empty()) drawVertices(batch, GL_LINE_LOOP, p);
                else drawPixels(batch, p);
                break;
            case ofPrimitiveKind::Polygon:
                drawPixels(batch, p);
                break;
            case ofPrimitiveKind::Text:
                batch.setState(p.state);
                batch.close();
                glColor4ub(p.state.color.r, p.state.color.g, p.state.color.b, p.state.color.a);
                drawText(p, frame.height);
                break;
        }
    }
    batch.close();
    glFlush();
}
