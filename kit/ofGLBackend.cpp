#include "ofGLBackend.h"

#include "ofDrawBatches.h"

#include <GL/gl.h>

namespace {

// Integer coordinates name pixels: the whole frame is shifted by 3/8 so that
// a line through whole coordinates lies squarely on one pixel row or column,
// a line at x = 310 lighting column 310 and not its neighbour.
constexpr float kPixelShift = static_cast<float>(OF_PIXEL_SHIFT);

GLenum glMode(ofBatchMode m) {
    switch (m) {
        case ofBatchMode::Quads: return GL_QUADS;
        case ofBatchMode::Lines: return GL_LINES;
        case ofBatchMode::LineStrip: return GL_LINE_STRIP;
        case ofBatchMode::LineLoop: return GL_LINE_LOOP;
        case ofBatchMode::Clear: break;
    }
    return GL_POINTS;
}

}  // namespace

// A matrix change makes the driver flush the vertices queued so far as a
// draw of its own, so the translation is in the vertices and the matrix
// stays put for the whole frame; the batches come as one array, each drawn
// in one call, and line state is only set when it changes. A software
// renderer pays, in time and in memory held until the frame is done, for
// every draw and every primitive it is handed.
void ofGLRender(const ofDrawList& frame, ofDrawBatches& batches) {
    ofBuildDrawBatches(frame, batches);
    glViewport(0, 0, frame.width, frame.height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, frame.width, frame.height, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(kPixelShift, kPixelShift, 0.0f);
    glDisable(GL_DEPTH_TEST);

    const std::vector<ofBatchVertex>& v = batches.vertices;
    if (!v.empty()) {
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glVertexPointer(3, GL_FLOAT, sizeof(ofBatchVertex), &v[0].x);
        glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(ofBatchVertex), &v[0].color.r);
    }
    bool set = false, blend = false, smooth = false;
    float width = 0.0f;
    for (const ofDrawBatch& b : batches.batches) {
        if (b.mode == ofBatchMode::Clear) {
            glClearColor(b.clearColor.r / 255.0f, b.clearColor.g / 255.0f, b.clearColor.b / 255.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            continue;
        }
        if (!set || b.blending != blend) {
            if (b.blending) {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            } else {
                glDisable(GL_BLEND);
            }
        }
        if (!set || b.smoothing != smooth) {
            if (b.smoothing) glEnable(GL_LINE_SMOOTH);
            else glDisable(GL_LINE_SMOOTH);
        }
        if (!set || b.lineWidth != width) glLineWidth(b.lineWidth);
        set = true;
        blend = b.blending;
        smooth = b.smoothing;
        width = b.lineWidth;
        glDrawArrays(glMode(b.mode), static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
    }
    if (!v.empty()) {
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
    }
    glFlush();
}

void ofGLRender(const ofDrawList& frame) {
    // The one GL context's batch buffers, grown once and reused frame after frame.
    static ofDrawBatches batches;
    ofGLRender(frame, batches);
}
