// The editor's hot paths on a large outline: one de Casteljau point (the
// double-click hit test runs it 200 times a segment), a double click with
// and without skipping the segments out of reach, the in-between frame of
// playback, and recording one whole frame through the headless window.

#include "ofGraphics.h"
#include "support/headless_session.h"
#include "testApp.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

namespace {

constexpr int kSegments = 1000;

// A wavy half outline of 1,000 segments (3,001 points), anchors on the axis at both ends.
std::vector<ofxPoint2f> bigOutline(float scale) {
    std::vector<ofxPoint2f> s;
    const int n = 3 * kSegments + 1;
    for (int i = 0; i < n; ++i) {
        const float u = static_cast<float>(i) / (n - 1);
        const float x = (i == 0 || i == n - 1) ? 0.0f : scale * (1.5f + 0.5f * std::sin(40.0f * u));
        s.push_back(ofxPoint2f(x, scale * (2.0f * u - 1.0f) * 3.0f));
    }
    return s;
}

struct Editor : HeadlessSession {
    testApp* app = nullptr;

    Editor() {
        open();
        app = start(new testApp);
        app->showHelp = false;
        app->gui.setVisible(false);  // the editor's own drawing, not the panel's
        app->startShape = bigOutline(1.0f);
        app->endShape = bigOutline(1.3f);
    }
    ~Editor() { close(); }
};

void BM_bezierPoint(benchmark::State& state) {
    const std::vector<ofxPoint2f> s = bigOutline(1.0f);
    int seg = 0, j = 0;
    for (auto _ : state) {
        const int k = 3 * seg;
        ofPoint p = bezierPoint(s[k], s[k + 1], s[k + 2], s[k + 3], static_cast<float>(j / 200.0));
        benchmark::DoNotOptimize(p);
        if (++j == 200) {
            j = 0;
            seg = (seg + 1) % kSegments;
        }
    }
}
BENCHMARK(BM_bezierPoint);

void BM_interpolateShapes(benchmark::State& state) {
    Editor e;
    float stage = 0.0f;
    for (auto _ : state) {
        std::vector<ofxPoint2f> r = e.app->interpolateShapes(stage);
        benchmark::DoNotOptimize(r.data());
        stage = stage >= 100.0f ? 0.5f : stage + 0.5f;
    }
    state.SetItemsProcessed(state.iterations() * (3 * kSegments + 1));
}
BENCHMARK(BM_interpolateShapes);

// Every segment sampled, as the hit test reads without the box check: the
// cost the skip is measured against.
void doubleClickSamplingEverySegment(testApp& app, const ofxPoint2f& p) {
    std::vector<ofxPoint2f>& s = app.currentShape();
    const float z = static_cast<float>(app.zoom);
    const int n = static_cast<int>(s.size());
    for (int b0 = 0, shift = 0; b0 < n - 3; b0 += 3) {
        float t = 0.0f;
        if (firstSampleInReach(&s[b0 + shift], p, z, t)) {
            app.splitSegment(b0 + shift + 2, t);
            shift += 3;
        }
    }
}

// One double click on the 1,000-segment outline: on the curve (where the
// 3-pixel reach takes in a few of its short segments) or on empty space
// inside it. Arg skip 0 samples every segment, 1 is the editor's own press.
// Only the click is timed, not putting the key frames back after it.
void BM_doubleClick(benchmark::State& state) {
    Editor e;
    const bool skip = state.range(0) != 0;
    const bool onCurve = state.range(1) != 0;
    const std::vector<ofxPoint2f> start = e.app->startShape, end = e.app->endShape;
    int x = 640, y = 360;
    if (onCurve) {
        const int b = 3 * (kSegments / 2);
        ofxPoint2f q;
        q = bezierPoint(start[b], start[b + 1], start[b + 2], start[b + 3], 0.5f);
        x += static_cast<int>(std::lround(q.x * 100.0f));
        y += static_cast<int>(std::lround(q.y * 100.0f));
    }
    const ofxPoint2f p = ofxPoint2f(static_cast<float>(x), static_cast<float>(y)) - e.app->origin;
    doubleClickSamplingEverySegment(*e.app, p);
    const std::vector<ofxPoint2f> want = e.app->startShape;
    for (auto _ : state) {
        e.app->startShape = start;
        e.app->endShape = end;
        // The press before, at the same pixel just now: this one is a double click.
        e.app->hadPress = true;
        e.app->lastPressPosition = p;
        e.app->lastPressTime = static_cast<int>(ofGetElapsedTimeMillis());
        const auto t0 = std::chrono::steady_clock::now();
        if (skip) e.app->mousePressed(x, y, 0);
        else doubleClickSamplingEverySegment(*e.app, p);
        const auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        if (e.app->startShape != want) {
            state.SkipWithError("the click did not split as sampling every segment does");
            break;
        }
    }
    state.counters["split"] = static_cast<double>((want.size() - start.size()) / 3);
}
BENCHMARK(BM_doubleClick)
    ->ArgNames({"skip", "onCurve"})
    ->ArgsProduct({{0, 1}, {1, 0}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// One display turn: the draw list cleared, testApp::draw recorded, the frame handed on.
void BM_recordFrame(benchmark::State& state) {
    Editor e;
    e.app->play = state.range(0) != 0;
    e.app->animationStage = 37.0f;
    for (auto _ : state) {
        e.window.display();
        benchmark::DoNotOptimize(e.window.lastFrame().primitives.data());
    }
    state.counters["primitives"] = static_cast<double>(e.window.lastFrame().primitives.size());
}
BENCHMARK(BM_recordFrame)->ArgName("play")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
