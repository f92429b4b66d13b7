// One frame of a large filled outline through the kit's GL backend, beside a
// bare OpenGL loop that fills the same vertices the same way (GLU's
// tessellator, odd winding rule, immediate-mode triangles). Two cases: the
// outline as it was last frame (the kit reuses its tessellation) and an
// outline changed since the last frame (dragging, playback: tessellated anew). Needs an X display with GLX, e.g.
//   xvfb-run -s "-screen 0 1280x720x24" ./bench_render
// The outline is a key frame of 1,000 segments (3,001 points) drawn as the
// editor draws it: mirrored, 40,002 shape vertices, filled.

#include "ofTessellator.h"
#include "ofGLBackend.h"
#include "ofGlxSwapControl.h"
#include "ofGraphics.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <GL/glut.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kSegments = 1000;  // the default outline; the frame benchmarks also run 100

struct P {
    float x, y;
};

// The right half of a circle of radius 300 about the origin, top to bottom,
// as anchor, handle, handle, anchor ... (3 * segments + 1 points).
std::vector<P> keyFrame(int segments = kSegments) {
    const double r = 300.0, step = M_PI / segments;
    const double k = 4.0 / 3.0 * std::tan(step / 4.0) * r;  // handle length of a circular arc
    std::vector<P> p;
    for (int i = 0; i <= segments; ++i) {
        const double a = -M_PI / 2 + i * step;
        const P anchor{static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a))};
        const double tx = -std::sin(a), ty = std::cos(a);
        if (i > 0) p.push_back({static_cast<float>(anchor.x - k * tx), static_cast<float>(anchor.y - k * ty)});
        p.push_back(anchor);
        if (i < segments) p.push_back({static_cast<float>(anchor.x + k * tx), static_cast<float>(anchor.y + k * ty)});
    }
    return p;
}

// The frame as the editor records it: the outline and its mirror image, filled.
void recordFrame(const std::vector<P>& p) {
    ofBeginFrameRecording(kWidth, kHeight);
    ofSetColor(255, 255, 255);
    ofFill();
    ofPushMatrix();
    ofTranslate(kWidth / 2, kHeight / 2, 0);
    const int n = static_cast<int>(p.size());
    ofBeginShape();
    ofVertex(p[0].x, p[0].y);
    for (int i = 1; i < n; i += 3) ofBezierVertex(p[i].x, p[i].y, p[i + 1].x, p[i + 1].y, p[i + 2].x, p[i + 2].y);
    for (int j = n - 2; j > 0; j -= 3) ofBezierVertex(-p[j].x, p[j].y, -p[j - 1].x, p[j - 1].y, -p[j - 2].x, p[j - 2].y);
    ofEndShape(true);
    ofPopMatrix();
}

const ofPrimitive& outlinePrimitive() {
    for (const ofPrimitive& prim : ofGetFrameDrawList().primitives)
        if (prim.kind == ofPrimitiveKind::Polygon) return prim;
    std::abort();
}

void BM_RecordedFrameThroughBackend(benchmark::State& state) {
    recordFrame(keyFrame(static_cast<int>(state.range(0))));
    const ofDrawList& frame = ofGetFrameDrawList();
    state.counters["vertices"] = static_cast<double>(outlinePrimitive().vertices.size());
    for (auto _ : state) {
        ofGLRender(frame);
        glFinish();
    }
}
BENCHMARK(BM_RecordedFrameThroughBackend)->Arg(kSegments)->Arg(100)->Unit(benchmark::kMillisecond);

// Every frame a different outline: one anchor moves a little each time, so
// nothing can be reused and the tessellator runs every frame.
void BM_ChangedFrameThroughBackend(benchmark::State& state) {
    std::vector<P> p = keyFrame(static_cast<int>(state.range(0)));
    float nudge = 0.0f;
    for (auto _ : state) {
        nudge += 1.0f / 1024.0f;
        p[p.size() / 2].x = 300.0f + nudge;
        recordFrame(p);
        ofGLRender(ofGetFrameDrawList());
        glFinish();
    }
}
BENCHMARK(BM_ChangedFrameThroughBackend)->Arg(kSegments)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_RecordAndRenderFrame(benchmark::State& state) {
    const std::vector<P> p = keyFrame();
    for (auto _ : state) {
        recordFrame(p);
        ofGLRender(ofGetFrameDrawList());
        glFinish();
    }
}
BENCHMARK(BM_RecordAndRenderFrame)->Unit(benchmark::kMillisecond);

// Fifteen lines of 75 characters, about what the help screen draws each frame.
void BM_HelpSizedTextThroughBackend(benchmark::State& state) {
    ofBeginFrameRecording(kWidth, kHeight);
    ofSetColor(255, 255, 255);
    const std::string line = "You can use your mouse to click and drag a point or bezier handle. If you..";
    for (int i = 0; i < 15; ++i) ofDrawBitmapString(line, 320.0f, 235.0f + 15.0f * i);
    const ofDrawList& frame = ofGetFrameDrawList();
    for (auto _ : state) {
        ofGLRender(frame);
        glFinish();
    }
}
BENCHMARK(BM_HelpSizedTextThroughBackend)->Unit(benchmark::kMillisecond);

void setUpPixelProjection() {
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, kWidth, kHeight, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    glColor4ub(255, 255, 255, 255);
}

// The bare loop for an unchanged outline: the same projection, clear, colour
// and triangles, tessellated once before the loop.
void BM_BareOpenGL(benchmark::State& state) {
    recordFrame(keyFrame());
    const ofPrimitive& outline = outlinePrimitive();
    const float tx = outline.state.tx, ty = outline.state.ty;
    ofTessellator tessellator;
    const std::vector<ofVertex2> triangles = tessellator.triangles(outline.vertices);
    for (auto _ : state) {
        setUpPixelProjection();
        glTranslatef(tx + 0.375f, ty + 0.375f, 0);
        glBegin(GL_TRIANGLES);
        for (const ofVertex2& q : triangles) glVertex2f(q.x, q.y);
        glEnd();
        glFlush();
        glFinish();
    }
}
BENCHMARK(BM_BareOpenGL)->Unit(benchmark::kMillisecond);


// The bare loop for a changed outline: GLU's tessellator every frame, odd
// winding rule, immediate mode.
void GLAPIENTRY bareBegin(GLenum type) { glBegin(type); }
void GLAPIENTRY bareEnd() { glEnd(); }
void GLAPIENTRY bareVertex(void* data) { glVertex3dv(static_cast<const GLdouble*>(data)); }
void GLAPIENTRY bareCombine(GLdouble coords[3], void* [4], GLfloat [4], void** out, void* user) {
    auto* store = static_cast<std::vector<std::vector<GLdouble>>*>(user);
    store->push_back({coords[0], coords[1], coords[2]});
    *out = store->back().data();
}

void BM_BareOpenGLWithGLUTessellator(benchmark::State& state) {
    recordFrame(keyFrame());
    const ofPrimitive& outline = outlinePrimitive();
    const float tx = outline.state.tx, ty = outline.state.ty;
    const std::vector<ofVertex2> v = outline.vertices;

    GLUtesselator* tess = gluNewTess();
    gluTessCallback(tess, GLU_TESS_BEGIN, reinterpret_cast<void(GLAPIENTRY*)()>(bareBegin));
    gluTessCallback(tess, GLU_TESS_END, reinterpret_cast<void(GLAPIENTRY*)()>(bareEnd));
    gluTessCallback(tess, GLU_TESS_VERTEX, reinterpret_cast<void(GLAPIENTRY*)()>(bareVertex));
    gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<void(GLAPIENTRY*)()>(bareCombine));
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
    gluTessNormal(tess, 0.0, 0.0, 1.0);

    for (auto _ : state) {
        setUpPixelProjection();
        glTranslatef(tx + 0.375f, ty + 0.375f, 0);
        std::vector<GLdouble> coords;
        coords.reserve(v.size() * 3);
        for (const ofVertex2& q : v) {
            coords.push_back(q.x);
            coords.push_back(q.y);
            coords.push_back(0.0);
        }
        std::vector<std::vector<GLdouble>> combined;
        combined.reserve(v.size() * 2 + 16);
        gluTessBeginPolygon(tess, &combined);
        gluTessBeginContour(tess);
        for (size_t i = 0; i < v.size(); ++i) gluTessVertex(tess, &coords[i * 3], &coords[i * 3]);
        gluTessEndContour(tess);
        gluTessEndPolygon(tess);
        glFlush();
        glFinish();
    }
    gluDeleteTess(tess);
}
BENCHMARK(BM_BareOpenGLWithGLUTessellator)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGBA);
    glutInitWindowSize(kWidth, kHeight);
    glutCreateWindow("bench_render");
    ofGlxSetSwapInterval(0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
