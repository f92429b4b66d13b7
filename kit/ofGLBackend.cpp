#include "ofGLBackend.h"

#include "ofBitmapFont.h"
#include "ofTessellator.h"

#define GL_GLEXT_PROTOTYPES 1  // glWindowPos (OpenGL 1.4)
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Integer coordinates name pixels: shifting by 3/8 puts a line through
// whole coordinates squarely on one pixel row or column, so a line at x = 310
// lights column 310 and not its neighbour, and fills keep their edges.
constexpr float kPixelShift = 0.375f;

void applyState(const ofDrawState& s) {
    if (s.blending || s.smoothing) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    if (s.smoothing) glEnable(GL_LINE_SMOOTH);
    else glDisable(GL_LINE_SMOOTH);
    // Without smoothing a line is a whole number of pixels wide, at least one
    // (0.5 draws one pixel); drivers differ below 1, so it is settled here.
    glLineWidth(s.smoothing ? s.lineWidth : std::max(1.0f, std::round(s.lineWidth)));
    glColor4ub(s.color.r, s.color.g, s.color.b, s.color.a);
    glLoadIdentity();
    glTranslatef(s.tx + kPixelShift, s.ty + kPixelShift, s.tz);
}

void drawVertices(GLenum mode, const std::vector<ofVertex2>& v) {
    glBegin(mode);
    for (const ofVertex2& p : v) glVertex2f(p.x, p.y);
    glEnd();
}

// Convex figures (circles, rectangles) fill directly as a fan; every other
// shape goes through GLU's tessellator with the odd winding rule.
void drawPolygon(const ofPrimitive& p) {
    if (p.convex) {
        drawVertices(GL_TRIANGLE_FAN, p.vertices);
        return;
    }
    static ofTessellator tessellator;
    drawVertices(GL_TRIANGLES, tessellator.triangles(p.vertices));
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
    glDisable(GL_DEPTH_TEST);

    for (const ofPrimitive& p : frame.primitives) {
        switch (p.kind) {
            case ofPrimitiveKind::Clear:
                glClearColor(p.state.color.r / 255.0f, p.state.color.g / 255.0f, p.state.color.b / 255.0f, 1.0f);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                break;
            case ofPrimitiveKind::Line:
                applyState(p.state);
                drawVertices(GL_LINES, p.vertices);
                break;
            case ofPrimitiveKind::LineStrip:
                applyState(p.state);
                drawVertices(GL_LINE_STRIP, p.vertices);
                break;
            case ofPrimitiveKind::LineLoop:
                applyState(p.state);
                drawVertices(GL_LINE_LOOP, p.vertices);
                break;
            case ofPrimitiveKind::Polygon:
                applyState(p.state);
                drawPolygon(p);
                break;
            case ofPrimitiveKind::Text:
                applyState(p.state);
                drawText(p, frame.height);
                break;
        }
    }
    glFlush();
}
