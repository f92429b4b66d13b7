#include "ofGLBackend.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <GL/glx.h>

#include <vector>

namespace {

void applyState(const ofDrawState& s) {
    if (s.blending || s.smoothing) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    if (s.smoothing) glEnable(GL_LINE_SMOOTH);
    else glDisable(GL_LINE_SMOOTH);
    glLineWidth(s.lineWidth);
    glColor4ub(s.color.r, s.color.g, s.color.b, s.color.a);
    glLoadIdentity();
    glTranslatef(s.tx, s.ty, s.tz);
}

void drawVertices(GLenum mode, const std::vector<ofVertex2>& v) {
    glBegin(mode);
    for (const ofVertex2& p : v) glVertex2f(p.x, p.y);
    glEnd();
}

// GLU's tessellator: odd winding rule, no boundary line.
void GLAPIENTRY tessBegin(GLenum type) { glBegin(type); }
void GLAPIENTRY tessEnd() { glEnd(); }
void GLAPIENTRY tessVertex(void* data) { glVertex3dv(static_cast<const GLdouble*>(data)); }
void GLAPIENTRY tessCombine(GLdouble coords[3], void* [4], GLfloat [4], void** out, void* user) {
    auto* store = static_cast<std::vector<std::vector<GLdouble>>*>(user);
    store->push_back({coords[0], coords[1], coords[2]});
    *out = store->back().data();
}

void drawPolygon(const std::vector<ofVertex2>& v) {
    static GLUtesselator* tess = nullptr;
    if (!tess) {
        tess = gluNewTess();
        gluTessCallback(tess, GLU_TESS_BEGIN, reinterpret_cast<void(GLAPIENTRY*)()>(tessBegin));
        gluTessCallback(tess, GLU_TESS_END, reinterpret_cast<void(GLAPIENTRY*)()>(tessEnd));
        gluTessCallback(tess, GLU_TESS_VERTEX, reinterpret_cast<void(GLAPIENTRY*)()>(tessVertex));
        gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<void(GLAPIENTRY*)()>(tessCombine));
        gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
        gluTessNormal(tess, 0.0, 0.0, 1.0);
    }
    std::vector<GLdouble> coords;
    coords.reserve(v.size() * 3);
    for (const ofVertex2& p : v) {
        coords.push_back(p.x);
        coords.push_back(p.y);
        coords.push_back(0.0);
    }
    // Combine callbacks need stable storage; a list of small vectors keeps each put.
    std::vector<std::vector<GLdouble>> combined;
    combined.reserve(v.size() * 2 + 16);
    gluTessBeginPolygon(tess, &combined);
    gluTessBeginContour(tess);
    for (size_t i = 0; i < v.size(); ++i) gluTessVertex(tess, &coords[i * 3], &coords[i * 3]);
    gluTessEndContour(tess);
    gluTessEndPolygon(tess);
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
                drawPolygon(p.vertices);
                break;
            case ofPrimitiveKind::Text:
                // Glyphs come with the bitmap font.
                break;
        }
    }
    glFlush();
}

void ofGLSetSwapInterval(int interval) {
    using SwapMesa = int (*)(unsigned int);
    using SwapSgi = int (*)(int);
    if (auto mesa = reinterpret_cast<SwapMesa>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXSwapIntervalMESA")))) {
        mesa(static_cast<unsigned int>(interval));
    } else if (auto sgi = reinterpret_cast<SwapSgi>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXSwapIntervalSGI")))) {
        sgi(interval);
    }
}
