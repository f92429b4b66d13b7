// Part of bench_render: the editor's all-marks frame of 1,000 segments in
// playback (grid, axes, the filled outline, 2,000 handles with their lines
// and 1,001 anchor squares; a new outline every frame), recorded and drawn
// through the kit, beside a bare loop that lights the same pixels without a
// draw list: it samples the same outline, works out the same fill, disc,
// ring and line pixels with the kit's pixel functions and draws them all as
// one array of lines. Setting up checks that both light the same pixels.

#include "ofDrawBatches.h"
#include "ofGLBackend.h"
#include "ofGraphics.h"
#include "ofPolygonFill.h"
#include "support/headless_session.h"
#include "testApp.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kW = 1280, kH = 720;

// The right half of a circle about the origin in shape units, anchor,
// handle, handle, anchor ... (3 * segments + 1 points).
std::vector<ofxPoint2f> halfCircle(int segments, double r) {
    const double step = M_PI / segments, k = 4.0 / 3.0 * std::tan(step / 4.0) * r;
    std::vector<ofxPoint2f> p;
    for (int i = 0; i <= segments; ++i) {
        const double a = -M_PI / 2 + i * step, tx = -std::sin(a), ty = std::cos(a);
        const double x = r * std::cos(a), y = r * std::sin(a);
        if (i > 0) p.push_back(ofxPoint2f(static_cast<float>((x - k * tx) / 100), static_cast<float>((y - k * ty) / 100)));
        p.push_back(ofxPoint2f(static_cast<float>(x / 100), static_cast<float>(y / 100)));
        if (i < segments) p.push_back(ofxPoint2f(static_cast<float>((x + k * tx) / 100), static_cast<float>((y + k * ty) / 100)));
    }
    return p;
}

struct MarksEditor : HeadlessSession {
    testApp* app = nullptr;
    MarksEditor() {
        open(kW, kH);
        app = start(new testApp);
        app->showHelp = false;
        app->gui.setVisible(false);
        app->startShape = halfCircle(1000, 300.0);
        app->endShape = halfCircle(1000, 200.0);
        app->fillShape = app->drawGrid = app->drawHandles = app->drawPoints = true;
        app->play = true;
    }
    ~MarksEditor() { close(); }
};

// The bare loop's frame, built in buffers kept from frame to frame.
struct BareMarks {
    std::vector<ofBatchVertex> lines;
    std::vector<ofVertex2> shape, disc;
    std::vector<ofPixelRect> rects;
    ofFillScratch scratch;
    double cosine[22], sine[22];
    float wa[20], wb[20], wc[20], wd[20];

    BareMarks() {
        for (int k = 0; k < 22; ++k) {
            cosine[k] = std::cos(2.0 * M_PI * k / 22);
            sine[k] = std::sin(2.0 * M_PI * k / 22);
        }
        for (int i = 0; i <= 19; ++i) {
            const float t = i / 19.0f, u = 1.0f - t;
            wa[i] = u * u * u, wb[i] = 3.0f * u * u * t, wc[i] = 3.0f * u * t * t, wd[i] = t * t * t;
        }
    }
    void line(float x0, float y0, float x1, float y1, ofColorRGBA c) {
        lines.push_back({x0, y0, 0, c});
        lines.push_back({x1, y1, 0, c});
    }
    void rows(ofColorRGBA c) {
        for (const ofPixelRect& r : rects) {
            if (r.y1 - r.y0 <= r.x1 - r.x0) {
                for (int y = r.y0; y < r.y1; ++y) line(float(r.x0), float(y), float(r.x1), float(y), c);
            } else {
                for (int x = r.x0; x < r.x1; ++x) line(float(x), float(r.y0), float(x), float(r.y1), c);
            }
        }
    }
    void cubic(float x1, float y1, float x2, float y2, float x3, float y3) {
        const float x0 = shape.back().x, y0 = shape.back().y;
        for (int i = 0; i <= 19; ++i)
            shape.push_back({wa[i] * x0 + wb[i] * x1 + wc[i] * x2 + wd[i] * x3, wa[i] * y0 + wb[i] * y1 + wc[i] * y2 + wd[i] * y3});
    }

    // The frame of the zoomed outline p with the point `selected` highlighted.
    void draw(const std::vector<ofxPoint2f>& p, int selected) {
        lines.clear();
        const int cx = kW / 2, cy = kH / 2;
        const ofColorRGBA grid{30, 30, 30, 255}, axis{50, 50, 50, 255}, white{255, 255, 255, 255};
        for (int j = 10; j < cx; j += 10) line(cx + j, 0, cx + j, kH, grid), line(cx - j, 0, cx - j, kH, grid);
        for (int j = 10; j < cy; j += 10) line(0, cy + j, kW, cy + j, grid), line(0, cy - j, kW, cy - j, grid);
        line(cx, 0, cx, kH, axis);
        line(0, cy, kW, cy, axis);
        const int n = static_cast<int>(p.size());
        shape.clear();
        shape.push_back({p[0].x, p[0].y});
        for (int k = 1; k < n; k += 3) cubic(p[k].x, p[k].y, p[k + 1].x, p[k + 1].y, p[k + 2].x, p[k + 2].y);
        for (int j = n - 2; j > 0; j -= 3) cubic(-p[j].x, p[j].y, -p[j - 1].x, p[j - 1].y, -p[j - 2].x, p[j - 2].y);
        shape.push_back(shape.front());
        rects.clear();
        ofAppendFillPixels(shape, cx, cy, kW, kH, rects, scratch);
        rows(white);
        for (int l = 0; l < n; ++l) {
            const int role = l % 3;
            rects.clear();
            if (role != 0) {
                disc.clear();
                for (int k = 0; k < 22; ++k)
                    disc.push_back({static_cast<float>(p[l].x + 3.0f * cosine[k]), static_cast<float>(p[l].y + 3.0f * sine[k])});
                ofAppendFillPixels(disc, cx, cy, kW, kH, rects, scratch);
                rows(l == selected ? ofColorRGBA{255, 0, 0, 255} : ofColorRGBA{255, 128, 0, 255});
                const int a = role == 1 ? l - 1 : l + 1;
                line(p[l].x + cx, p[l].y + cy, p[a].x + cx, p[a].y + cy, {127, 127, 127, 255});
            } else {
                const float x = p[l].x - 3.5f, y = p[l].y - 3.5f;
                ofAppendRectRingPixels(x, y, x + 7, y + 7, cx, cy, kW, kH, rects);
                rows(l == selected ? ofColorRGBA{0, 0, 255, 255} : ofColorRGBA{0, 128, 255, 255});
            }
        }
        glViewport(0, 0, kW, kH);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, kW, kH, 0, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(0.375f, 0.375f, 0);
        glDisable(GL_BLEND);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glVertexPointer(3, GL_FLOAT, sizeof(ofBatchVertex), &lines[0].x);
        glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(ofBatchVertex), &lines[0].color.r);
        glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(lines.size()));
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
    }
};

std::vector<ofxPoint2f> zoomed(std::vector<ofxPoint2f> p, int zoom) {
    for (ofxPoint2f& q : p) q *= static_cast<float>(zoom);
    return p;
}

std::vector<unsigned char> readBack() {
    std::vector<unsigned char> px(static_cast<size_t>(kW) * kH * 4);
    glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
}

// Pixels that differ, leaving out the rows of the editor's texts (above 30
// and from 690 down), which the bare loop does not draw.
long differingPixels(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    long n = 0;
    for (int gy = kH - 690; gy < kH - 30; ++gy)
        for (int x = 0; x < kW; ++x) {
            const size_t o = (static_cast<size_t>(gy) * kW + x) * 4;
            n += a[o] != b[o] || a[o + 1] != b[o + 1] || a[o + 2] != b[o + 2];
        }
    return n;
}

void BM_KitMarksFrame(benchmark::State& state) {
    MarksEditor e;
    ofDrawBatches batches;
    for (auto _ : state) {
        e.window.idle();
        e.window.display();
        ofGLRender(e.window.lastFrame(), batches);
        glFinish();
    }
    state.counters["primitives"] = static_cast<double>(e.window.lastFrame().size());
    state.counters["draws"] = static_cast<double>(batches.batches.size());
}
BENCHMARK(BM_KitMarksFrame)->Unit(benchmark::kMillisecond);

void BM_BareMarksFrame(benchmark::State& state) {
    MarksEditor e;
    BareMarks bare;
    // The same frame both ways first: the same pixels outside the texts' rows.
    e.window.idle();
    e.window.display();
    ofGLRender(e.window.lastFrame());
    glFinish();
    const std::vector<unsigned char> kit = readBack();
    bare.draw(zoomed(e.app->interpolateShapes(e.app->animationStage), e.app->zoom), e.app->selectedPoint);
    glFinish();
    const long differing = differingPixels(kit, readBack());
    if (differing != 0) {
        state.SkipWithError("the bare loop lights other pixels than the kit");
        return;
    }
    float stage = e.app->animationStage;
    for (auto _ : state) {
        double s = 0.5 + static_cast<double>(stage);
        if (s > 100.0) s -= 100.0;
        stage = static_cast<float>(s);
        bare.draw(zoomed(e.app->interpolateShapes(stage), e.app->zoom), e.app->selectedPoint);
        glFinish();
    }
    state.counters["line vertices"] = static_cast<double>(bare.lines.size());
}
BENCHMARK(BM_BareMarksFrame)->Unit(benchmark::kMillisecond);

}  // namespace
