// Filled frames of a large outline on this machine's OpenGL: the editor's
// own frame and the kit's path, beside bare OpenGL loops that fill the same
// vertices in other ways. Needs an X display with GLX, e.g.
//   xvfb-run -s "-screen 0 1280x720x24" ./bench_render
// Everything draws into a window made as the program makes its own (the
// GLUT window's set-up: double-buffered RGBA, no depth, no stencil), and each
// bare loop clears only the buffers it has; only the stencil loop, which
// cannot work without one, draws into a second window that has a stencil.
// The outline is a key frame of 1,000 segments (3,001 points) drawn as the
// editor draws it: mirrored, 40,002 shape vertices, filled by the odd rule.
// "Unchanged" repeats one outline every frame; "changed" moves one anchor a
// little each frame, as dragging and playback do, so nothing can be reused.

#include "ofAppGlutWindow.h"
#include "ofConstants.h"
#include "ofGLBackend.h"
#include "ofGlxSwapControl.h"
#include "ofGraphics.h"
#include "ofLoopCore.h"
#include "ofPolygonFill.h"
#include "support/headless_session.h"
#include "testApp.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <GL/glut.h>
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kSegments = 1000;

// The right half of a circle of radius 300 about the origin, top to bottom,
// as anchor, handle, handle, anchor ... (3 * segments + 1 points).
std::vector<ofxPoint2f> keyFrame(int segments = kSegments, double r = 300.0) {
    const double step = M_PI / segments;
    const double k = 4.0 / 3.0 * std::tan(step / 4.0) * r;  // handle length of a circular arc
    std::vector<ofxPoint2f> p;
    for (int i = 0; i <= segments; ++i) {
        const double a = -M_PI / 2 + i * step;
        const ofxPoint2f anchor(static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a)));
        const double tx = -std::sin(a), ty = std::cos(a);
        if (i > 0) p.push_back({static_cast<float>(anchor.x - k * tx), static_cast<float>(anchor.y - k * ty)});
        p.push_back(anchor);
        if (i < segments) p.push_back({static_cast<float>(anchor.x + k * tx), static_cast<float>(anchor.y + k * ty)});
    }
    return p;
}

// The outline as the editor records it: it and its mirror image, filled
// (which computes its pixels) or outlined (the same vertices, no pixels).
void recordFrame(const std::vector<ofxPoint2f>& p, bool fill) {
    ofBeginFrameRecording(kWidth, kHeight);
    ofSetColor(255, 255, 255);
    ofPushMatrix();
    ofTranslate(kWidth / 2, kHeight / 2, 0);
    drawMirroredOutline(p, fill);
    ofPopMatrix();
}

const ofPrimitive& outlinePrimitive() {
    for (const ofPrimitive& prim : ofGetFrameDrawList().primitives)
        if (prim.kind == ofPrimitiveKind::Polygon || prim.kind == ofPrimitiveKind::LineStrip) return prim;
    std::abort();
}

// Nudges the middle anchor by a 1/1024 pixel each call: another outline every frame.
struct Nudger {
    std::vector<ofxPoint2f> p = keyFrame();
    float nudge = 0.0f;
    const std::vector<ofxPoint2f>& next() {
        nudge += 1.0f / 1024.0f;
        p[p.size() / 2].x = 300.0f + nudge;
        return p;
    }
};

// --- the kit: recording (which computes the fill) and the backend

void BM_KitOutlineFrame(benchmark::State& state) {
    const bool changed = state.range(0) != 0;
    Nudger shape;
    for (auto _ : state) {
        recordFrame(changed ? shape.next() : shape.p, true);
        ofGLRender(ofGetFrameDrawList());
        glFinish();
    }
    state.counters["pixel rects"] = static_cast<double>(outlinePrimitive().pixels.size());
}
BENCHMARK(BM_KitOutlineFrame)->ArgName("changed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The recording alone, fill included, and the backend alone.
void BM_KitRecordOnly(benchmark::State& state) {
    Nudger shape;
    for (auto _ : state) {
        recordFrame(shape.next(), true);
        benchmark::DoNotOptimize(outlinePrimitive().pixels.data());
    }
}
BENCHMARK(BM_KitRecordOnly)->Unit(benchmark::kMillisecond);

// The fill alone: what reusing an unchanged outline's pixels could save.
void BM_KitFillOnly(benchmark::State& state) {
    recordFrame(keyFrame(), true);
    const ofPrimitive o = outlinePrimitive();
    std::vector<ofPixelRect> rects;
    for (auto _ : state) {
        ofFillPixels(o.vertices, o.state.tx, o.state.ty, kWidth, kHeight, rects);
        benchmark::DoNotOptimize(rects.data());
    }
}
BENCHMARK(BM_KitFillOnly)->Unit(benchmark::kMillisecond);

void BM_KitRenderOnly(benchmark::State& state) {
    recordFrame(keyFrame(), true);
    const ofDrawList& frame = ofGetFrameDrawList();
    for (auto _ : state) {
        ofGLRender(frame);
        glFinish();
    }
}
BENCHMARK(BM_KitRenderOnly)->Unit(benchmark::kMillisecond);

// The editor's whole frame through the headless window's recording and the
// backend: "V" held (fill alone), or "Fill Shape" on with grid, handles and
// anchors; played back (changed) or still; 1,000 segments or 300.
struct Editor : HeadlessSession {
    testApp* app = nullptr;
    explicit Editor(int segments) {
        open(kWidth, kHeight);
        app = start(new testApp);
        app->showHelp = false;
        const std::vector<ofxPoint2f> a = keyFrame(segments, 300.0), b = keyFrame(segments, 200.0);
        app->startShape.clear();
        app->endShape.clear();
        for (size_t i = 0; i < a.size(); ++i) {
            app->startShape.push_back(ofxPoint2f(a[i].x / 100.0f, a[i].y / 100.0f));
            app->endShape.push_back(ofxPoint2f(b[i].x / 100.0f, b[i].y / 100.0f));
        }
    }
    ~Editor() { close(); }
};

void BM_EditorFrame(benchmark::State& state) {
    Editor e(static_cast<int>(state.range(2)));
    e.app->fillShape = true;
    const bool marks = state.range(1) != 0;
    e.app->drawGrid = e.app->drawHandles = e.app->drawPoints = marks;
    e.app->play = state.range(0) != 0;
    for (auto _ : state) {
        e.window.idle();
        e.window.display();
        ofGLRender(e.window.lastFrame());
        glFinish();
    }
    state.counters["primitives"] = static_cast<double>(e.window.lastFrame().primitives.size());
}
BENCHMARK(BM_EditorFrame)->ArgNames({"play", "marks", "segments"})
    ->Args({0, 0, kSegments})->Args({1, 0, kSegments})->Args({0, 1, kSegments})->Args({1, 1, kSegments})
    ->Args({1, 1, 300})->Unit(benchmark::kMillisecond);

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

// --- bare OpenGL loops on the same vertices, no kit drawing

// The outline recorded without fill: the vertices alone, so that a bare
// loop computes only its own fill.
const ofPrimitive& bareOutline(const std::vector<ofxPoint2f>& p) {
    recordFrame(p, false);
    return outlinePrimitive();
}

// The bare loops' outline must be the very vertices and translation the
// kit fills, with no pixels computed for it.
bool bareOutlineIsTheFilledOnesVertices() {
    Nudger changed;
    for (const std::vector<ofxPoint2f>& p : {keyFrame(), changed.next()}) {
        recordFrame(p, true);
        const ofPrimitive filled = outlinePrimitive();
        const ofPrimitive& bare = bareOutline(p);
        if (filled.kind != ofPrimitiveKind::Polygon || filled.pixels.empty() ||
            bare.kind != ofPrimitiveKind::LineStrip || !bare.pixels.empty() || bare.vertices != filled.vertices ||
            bare.state.tx != filled.state.tx || bare.state.ty != filled.state.ty)
            return false;
    }
    return true;
}

// Every buffer the current window has, for its clear: a partial clear of a
// packed depth and stencil buffer costs a software renderer more than
// clearing all of it.
GLbitfield clearBits() {
    GLint depth = 0, stencil = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depth);
    glGetIntegerv(GL_STENCIL_BITS, &stencil);
    return GL_COLOR_BUFFER_BIT | (depth > 0 ? GL_DEPTH_BUFFER_BIT : 0) | (stencil > 0 ? GL_STENCIL_BUFFER_BIT : 0);
}

void beginBareFrame(GLbitfield clear = GL_COLOR_BUFFER_BIT) {
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, kWidth, kHeight, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glClearColor(0, 0, 0, 1);
    glClearDepth(1);
    glClearStencil(0);
    glClear(clear);
    glLoadIdentity();
    glColor4ub(255, 255, 255, 255);
}

// What every frame pays before drawing: the kit's clear (an empty recorded
// frame through the backend) and the bare clear of the same window.
void BM_KitClearOnly(benchmark::State& state) {
    ofBeginFrameRecording(kWidth, kHeight);
    const ofDrawList& frame = ofGetFrameDrawList();
    for (auto _ : state) {
        ofGLRender(frame);
        glFinish();
    }
}
BENCHMARK(BM_KitClearOnly)->Unit(benchmark::kMillisecond);

void BM_BareClear(benchmark::State& state) {
    for (auto _ : state) {
        beginBareFrame();
        glFinish();
    }
}
BENCHMARK(BM_BareClear)->Unit(benchmark::kMillisecond);

void drawRects(const std::vector<ofPixelRect>& rects) {
    glBegin(GL_QUADS);
    for (const ofPixelRect& r : rects) {
        glVertex2i(r.x0, r.y0);
        glVertex2i(r.x1, r.y0);
        glVertex2i(r.x1, r.y1);
        glVertex2i(r.x0, r.y1);
    }
    glEnd();
}

// The smallest cost of drawing this fill: its pixel rectangles, computed once.
void BM_BareRects(benchmark::State& state) {
    recordFrame(keyFrame(), true);
    const std::vector<ofPixelRect> rects = outlinePrimitive().pixels;
    for (auto _ : state) {
        beginBareFrame();
        drawRects(rects);
        glFinish();
    }
}
BENCHMARK(BM_BareRects)->Unit(benchmark::kMillisecond);

// Scanline fill of a changed outline every frame, drawn as rectangles.
void BM_BareScanlineRects(benchmark::State& state) {
    Nudger shape;
    std::vector<ofPixelRect> rects;
    for (auto _ : state) {
        const ofPrimitive& o = bareOutline(shape.next());
        beginBareFrame();
        ofFillPixels(o.vertices, o.state.tx, o.state.ty, kWidth, kHeight, rects);
        drawRects(rects);
        glFinish();
    }
}
BENCHMARK(BM_BareScanlineRects)->Unit(benchmark::kMillisecond);

// Scanline fill of a changed outline, uploaded as one alpha mask over the
// window and drawn as one textured quad.
void BM_BareScanlineAlphaTexture(benchmark::State& state) {
    Nudger shape;
    std::vector<ofPixelRect> rects;
    std::vector<unsigned char> mask(static_cast<size_t>(kWidth) * kHeight);
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, kWidth, kHeight, 0, GL_ALPHA, GL_UNSIGNED_BYTE, mask.data());
    for (auto _ : state) {
        const ofPrimitive& o = bareOutline(shape.next());
        beginBareFrame();
        ofFillPixels(o.vertices, o.state.tx, o.state.ty, kWidth, kHeight, rects);
        std::fill(mask.begin(), mask.end(), 0);
        for (const ofPixelRect& r : rects)
            for (int y = r.y0; y < r.y1; ++y) std::fill_n(&mask[static_cast<size_t>(y) * kWidth + r.x0], r.x1 - r.x0, 255);
        glBindTexture(GL_TEXTURE_2D, tex);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kWidth, kHeight, GL_ALPHA, GL_UNSIGNED_BYTE, mask.data());
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0), glVertex2i(0, 0);
        glTexCoord2f(1, 0), glVertex2i(kWidth, 0);
        glTexCoord2f(1, 1), glVertex2i(kWidth, kHeight);
        glTexCoord2f(0, 1), glVertex2i(0, kHeight);
        glEnd();
        glDisable(GL_BLEND);
        glDisable(GL_TEXTURE_2D);
        glFinish();
    }
    glDeleteTextures(1, &tex);
}
BENCHMARK(BM_BareScanlineAlphaTexture)->Unit(benchmark::kMillisecond);

// The window with a stencil, made in main; 0 when there is none.
int& stencilWindow() {
    static int id = 0;
    return id;
}

// The stencil loop's window current for one benchmark, the program's again after.
struct InStencilWindow {
    const int previous = glutGetWindow();
    InStencilWindow() { glutSetWindow(stencilWindow()); }
    ~InStencilWindow() { glutSetWindow(previous); }
};

// Stencil, then cover: a fan over the outline inverts the stencil (odd
// rule), one quad then colours where it was left set.
void BM_BareStencilThenCover(benchmark::State& state) {
    if (!stencilWindow()) {
        state.SkipWithError("no window with a stencil buffer");
        return;
    }
    InStencilWindow in;
    const GLbitfield clear = clearBits();
    Nudger shape;
    for (auto _ : state) {
        const ofPrimitive& o = bareOutline(shape.next());
        beginBareFrame(clear);
        glTranslatef(o.state.tx + 0.375f, o.state.ty + 0.375f, 0);
        glEnable(GL_STENCIL_TEST);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glStencilFunc(GL_ALWAYS, 0, 1);
        glStencilOp(GL_KEEP, GL_KEEP, GL_INVERT);
        glBegin(GL_TRIANGLE_FAN);
        for (const ofVertex2& q : o.vertices) glVertex2f(q.x, q.y);
        glEnd();
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glStencilFunc(GL_EQUAL, 1, 1);
        glStencilOp(GL_ZERO, GL_ZERO, GL_ZERO);
        glLoadIdentity();
        glRecti(0, 0, kWidth, kHeight);
        glDisable(GL_STENCIL_TEST);
        glFinish();
    }
}
BENCHMARK(BM_BareStencilThenCover)->Unit(benchmark::kMillisecond);

// GLU's tessellator with the odd rule, its crossing vertices kept where
// their three coordinates stay together, then immediate-mode triangles.
struct GluSink {
    std::vector<ofVertex2>* out;
    std::deque<std::array<GLdouble, 3>> combined;
};
void GLAPIENTRY gluBeginCb(GLenum, void*) {}
void GLAPIENTRY gluEndCb(void*) {}
void GLAPIENTRY gluEdgeFlagCb(GLboolean, void*) {}
void GLAPIENTRY gluVertexCb(void* vertex, void* user) {
    const GLdouble* c = static_cast<const GLdouble*>(vertex);
    static_cast<GluSink*>(user)->out->push_back({static_cast<float>(c[0]), static_cast<float>(c[1])});
}
void GLAPIENTRY gluCombineCb(GLdouble c[3], void* [4], GLfloat [4], void** result, void* user) {
    auto& store = static_cast<GluSink*>(user)->combined;
    store.push_back({c[0], c[1], c[2]});
    *result = store.back().data();
}

struct Glu {
    GLUtesselator* tess = gluNewTess();
    Glu() {
        using Cb = void(GLAPIENTRY*)();
        gluTessCallback(tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<Cb>(gluBeginCb));
        gluTessCallback(tess, GLU_TESS_END_DATA, reinterpret_cast<Cb>(gluEndCb));
        gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<Cb>(gluEdgeFlagCb));
        gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<Cb>(gluVertexCb));
        gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<Cb>(gluCombineCb));
        gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
        gluTessNormal(tess, 0.0, 0.0, 1.0);
    }
    ~Glu() { gluDeleteTess(tess); }
    void triangles(const std::vector<ofVertex2>& v, std::vector<ofVertex2>& out) {
        out.clear();
        std::vector<GLdouble> coords;
        coords.reserve(v.size() * 3);
        for (const ofVertex2& q : v) coords.insert(coords.end(), {q.x, q.y, 0.0});
        GluSink sink{&out, {}};
        gluTessBeginPolygon(tess, &sink);
        gluTessBeginContour(tess);
        for (size_t i = 0; i < v.size(); ++i) gluTessVertex(tess, &coords[i * 3], &coords[i * 3]);
        gluTessEndContour(tess);
        gluTessEndPolygon(tess);
    }
};

void drawTriangles(const ofPrimitive& o, const std::vector<ofVertex2>& triangles) {
    glTranslatef(o.state.tx + 0.375f, o.state.ty + 0.375f, 0);
    glBegin(GL_TRIANGLES);
    for (const ofVertex2& q : triangles) glVertex2f(q.x, q.y);
    glEnd();
}

void BM_BareGLUTessellator(benchmark::State& state) {
    Nudger shape;
    Glu glu;
    std::vector<ofVertex2> triangles;
    for (auto _ : state) {
        const ofPrimitive& o = bareOutline(shape.next());
        beginBareFrame();
        glu.triangles(o.vertices, triangles);
        drawTriangles(o, triangles);
        glFinish();
    }
    state.counters["triangles"] = static_cast<double>(triangles.size() / 3);
}
BENCHMARK(BM_BareGLUTessellator)->Unit(benchmark::kMillisecond);

// GLU's triangles computed once, drawn every frame.
void BM_BareGLUTriangles(benchmark::State& state) {
    const ofPrimitive& o = bareOutline(keyFrame());
    Glu glu;
    std::vector<ofVertex2> triangles;
    glu.triangles(o.vertices, triangles);
    for (auto _ : state) {
        beginBareFrame();
        drawTriangles(o, triangles);
        glFinish();
    }
}
BENCHMARK(BM_BareGLUTriangles)->Unit(benchmark::kMillisecond);

// The current window's buffers, as the run's context prints them.
std::string describeBuffers() {
    GLint depth = 0, stencil = 0, red = 0, alpha = 0;
    GLboolean doubled = GL_FALSE;
    glGetIntegerv(GL_DEPTH_BITS, &depth);
    glGetIntegerv(GL_STENCIL_BITS, &stencil);
    glGetIntegerv(GL_RED_BITS, &red);
    glGetIntegerv(GL_ALPHA_BITS, &alpha);
    glGetBooleanv(GL_DOUBLEBUFFER, &doubled);
    return std::string(doubled ? "double" : "single") + "-buffered, red " + std::to_string(red) + " bits, alpha " +
           std::to_string(alpha) + ", depth " + std::to_string(depth) + ", stencil " + std::to_string(stencil);
}

}  // namespace

int main(int argc, char** argv) {
    // The program's own window and vertical sync off, as it asks for both.
    ofAppGlutWindow window;
    window.setupOpenGL(kWidth, kHeight, OF_WINDOW);
    window.setVerticalSync(false);
    const int programWindow = glutGetWindow();
    const std::string programBuffers = describeBuffers();
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGBA | GLUT_STENCIL);
    stencilWindow() = glutCreateWindow("bench_render stencil");
    ofGlxSetSwapInterval(0);
    GLint stencilBits = 0;
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    const std::string stencilBuffers = describeBuffers();
    if (stencilBits == 0) stencilWindow() = 0;
    glutSetWindow(programWindow);
    benchmark::AddCustomContext("window", programBuffers);
    benchmark::AddCustomContext("stencil loop's window", stencilBuffers);
    if (!bareOutlineIsTheFilledOnesVertices()) {
        std::fputs("bench_render: the outline recorded without fill differs from the filled one\n", stderr);
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
