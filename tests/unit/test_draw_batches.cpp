// A recorded frame as the backend's batches: one batch per run of equal
// line state, whatever the kinds in it, and the same picture as drawing the
// primitives one by one in order, every overlap included.

#include "headless_fixture.h"
#include "ofDrawBatches.h"
#include "ofGraphics.h"
#include "param_name.h"
#include "pixel_reference.h"
#include "testApp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

// A picture in which each pixel holds the colour last drawn on it (0: none).
struct Picture {
    // Each pixel holds 0 when nothing was drawn on it, else one plus the packed colour, so even a
    // drawn colour of all zero channels counts as drawn.
    int width = 0, height = 0;
    std::vector<uint32_t> px;
    Picture(int w, int h) : width(w), height(h), px(static_cast<size_t>(w) * h, 0) {}
    // Coordinates outside the picture are dropped, so callers may pass rectangles and lines that
    // reach past the edges.
    void set(int x, int y, ofColorRGBA c) {
        if (x >= 0 && y >= 0 && x < width && y < height)
            px[static_cast<size_t>(y) * width + x] = 1u + (c.r << 24 | c.g << 16 | c.b << 8 | c.a);
    }
    // The rectangle is half open: {2, 3, 5, 4} sets only (2,3), (3,3) and (4,3), and a rectangle
    // with x1 <= x0 or y1 <= y0 sets nothing.
    void rect(const ofPixelRect& r, ofColorRGBA c) {
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x) set(x, y, c);
    }
    void line(float x1, float y1, float x2, float y2, ofColorRGBA c) {
        // Both drawings pass through this same rasteriser, clipped to the whole picture, so any
        // difference between them comes from the vertices and colours, not from the line rule.
        forEachDiamondExitPixel(x1, y1, x2, y2, 0, 0, width, height, [&](int k, int l) { set(k, l, c); });
    }
    // Counts the pixels whose stored colour differs, assuming o has the same size; a pixel drawn
    // in one picture and not the other counts too.
    long differences(const Picture& o) const {
        long n = 0;
        for (size_t i = 0; i < px.size(); ++i) n += px[i] != o.px[i];
        return n;
    }
    // Counts every pixel holding a nonzero value, that is, every pixel drawn at least once.
    long drawn() const { return static_cast<long>(px.size()) - std::count(px.begin(), px.end(), 0u); }
};

// The primitives drawn one by one: pixels as recorded, other lines by the
// diamond exit rule through their window vertices (in float, as drawn).
Picture drawnOneByOne(const ofDrawList& f) {
    Picture pic(f.width, f.height);
    for (const ofPrimitive& p : f) {
        // The picture already starts with every pixel empty, so a clear adds nothing here; the
        // Clear batch is skipped the same way below.
        if (p.kind == ofPrimitiveKind::Clear) continue;
        // Primitives recorded as pixels, and every polygon filled or not, are replayed from their
        // recorded pixel rectangles instead of their vertices.
        if (p.drawnAsPixels || p.kind == ofPrimitiveKind::Polygon) {
            for (const ofPixelRect& r : p.pixels) pic.rect(r, p.state.color);
            continue;
        }
        std::vector<ofVertex2> w;
        for (size_t i = 0; i < p.vertices.size(); ++i) w.push_back(p.windowVertex(i));
        // A loop is closed by repeating its first vertex, and only when there are at least two
        // vertices.
        if (p.kind == ofPrimitiveKind::LineLoop && w.size() > 1) w.push_back(w.front());
        // Line takes vertices in pairs, (0,1), (2,3), while strips and loops chain them, (0,1),
        // (1,2); with four vertices that gives two segments against three.
        const size_t step = p.kind == ofPrimitiveKind::Line ? 2 : 1;
        for (size_t i = 0; i + 1 < w.size(); i += step) pic.line(w[i].x, w[i].y, w[i + 1].x, w[i + 1].y, p.state.color);
    }
    return pic;
}

// The batches drawn: quads as the pixel rectangles between their corners,
// lines, strips and loops by the diamond exit rule.
Picture drawnInBatches(const ofDrawBatches& d, int width, int height) {
    Picture pic(width, height);
    // Quad corners come shifted by this amount, which is added back before truncating them to
    // whole pixel rectangles.
    const float s = static_cast<float>(OF_PIXEL_SHIFT);
    for (const ofDrawBatch& b : d.batches) {
        // Batches index into one shared vertex array, so v[0] is the batch's first vertex and
        // every index below is relative to it.
        const ofBatchVertex* v = d.vertices.data() + b.first;
        switch (b.mode) {
            case ofBatchMode::Clear:
                break;
            case ofBatchMode::Quads:
                // Quads take four vertices at a time, and a remainder of fewer than four is
                // ignored.
                for (size_t i = 0; i + 3 < b.count; i += 4) {
                    // The corners must go round the rectangle, with v[i] and v[i + 2] as opposite
                    // corners, because only those two are used to rebuild it.
                    EXPECT_TRUE(v[i].y == v[i + 1].y && v[i + 1].x == v[i + 2].x && v[i + 2].y == v[i + 3].y &&
                                v[i + 3].x == v[i].x)
                        << "a quad that is not a rectangle";
                    // The second corner is the exclusive end of the half open rectangle, and the
                    // whole quad takes the colour of its first vertex.
                    pic.rect({static_cast<int>(v[i].x + s), static_cast<int>(v[i].y + s),
                              static_cast<int>(v[i + 2].x + s), static_cast<int>(v[i + 2].y + s)},
                             v[i].color);
                }
                break;
            case ofBatchMode::Lines:
                for (size_t i = 0; i + 1 < b.count; i += 2) pic.line(v[i].x, v[i].y, v[i + 1].x, v[i + 1].y, v[i].color);
                break;
            case ofBatchMode::LineStrip:
            case ofBatchMode::LineLoop:
                // Each segment takes the colour of its first vertex, and the segment closing a
                // loop takes the colour of v[0].
                for (size_t i = 0; i + 1 < b.count; ++i) pic.line(v[i].x, v[i].y, v[i + 1].x, v[i + 1].y, v[i].color);
                if (b.mode == ofBatchMode::LineLoop && b.count > 1)
                    pic.line(v[b.count - 1].x, v[b.count - 1].y, v[0].x, v[0].y, v[0].color);
                break;
        }
    }
    return pic;
}

using Mode = ofBatchMode;

struct FrameCase {
    std::string name;
    std::function<void()> draw;   // recorded into a 96 x 64 frame
    // Only the modes are listed, since the first batch must always be the clear and is checked on
    // its own.
    std::vector<Mode> batches;    // after the clear
};

class DrawBatches : public ::testing::TestWithParam<FrameCase> {};

TEST_P(DrawBatches, OneBatchPerRunOfEqualLineStateDrawingWhatTheOrderDraws) {
    const FrameCase& c = GetParam();
    // Known drawing state is set before each case, so every case starts the same whatever ran
    // before it.
    ofBeginFrameRecording(96, 64);
    ofSetColor(255, 255, 255);
    ofFill();
    ofSetRectMode(OF_RECTMODE_CORNER);
    ofDisableAlphaBlending();
    ofDisableSmoothing();
    ofSetLineWidth(1);
    c.draw();
    // The defaults are restored after the case, since this drawing state lasts beyond it.
    ofSetLineWidth(1);
    ofDisableSmoothing();
    ofDisableAlphaBlending();
    const ofDrawList& f = ofGetFrameDrawList();
    ofDrawBatches d;
    ofBuildDrawBatches(f, d);
    ASSERT_FALSE(d.batches.empty());
    EXPECT_EQ(d.batches[0].mode, Mode::Clear);
    std::vector<Mode> modes;
    // Only the batches after the clear are compared with the expected list.
    for (size_t i = 1; i < d.batches.size(); ++i) modes.push_back(d.batches[i].mode);
    EXPECT_EQ(modes, c.batches);
    const Picture want = drawnOneByOne(f), got = drawnInBatches(d, f.width, f.height);
    EXPECT_EQ(got.differences(want), 0);
    // More than 100 drawn pixels ensures that an equal picture is not just two empty pictures.
    EXPECT_GT(want.drawn(), 100);
}

// Overlapping marks in alternating colours, as an outline's handles and anchors.
void marks(int count) {
    for (int k = 0; k < count; ++k) {
        // Marks are spaced 2.3 apart along x and cycle through five rows 1.7 apart, so neighbours
        // overlap: k = 6 sits at (33.8, 31.7), k = 7 at (36.1, 33.4).
        const float x = 20 + 2.3f * k, y = 30 + 1.7f * (k % 5);
        // Each channel tied to k gives every mark its own colours, so drawing overlaps in the
        // wrong order shows up as differing pixels.
        ofSetColor(255, 128, k);
        ofFill();
        ofCircle(x, y, 3);
        ofSetColor(127, 127, k);
        ofLine(x, y, x + 3.1f, y - 4.6f);
        ofSetColor(0, 128, 255 - k);
        ofNoFill();
        ofSetRectMode(OF_RECTMODE_CENTER);
        ofRect(x + 1, y, 7, 7);
    }
    // The marks leave centre mode on, so corner mode is restored for the drawing that follows.
    ofSetRectMode(OF_RECTMODE_CORNER);
}

void outline(bool fill) {
    // Fill decides whether the closed two curve shape, from (10,10) back to (10,10), is filled or
    // drawn as an outline.
    if (fill) ofFill();
    else ofNoFill();
    ofBeginShape();
    ofVertex(10, 10);
    ofBezierVertex(90, 0, 90, 60, 30, 55);
    ofBezierVertex(0, 50, 40, 30, 10, 10);
    ofEndShape(true);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, DrawBatches,
    ::testing::Values(
        FrameCase{"marks over a fill, grid and axes", [] {
                      // Grid, axis, filled outline and marks all share one line state here, so
                      // they are expected as a single Lines batch.
                      ofSetColor(30, 30, 30);
                      for (int x = 4; x < 96; x += 6) ofLine(x, 0, x, 64);
                      ofSetColor(50, 50, 50);
                      ofLine(0, 32, 96, 32);
                      ofSetColor(255, 255, 255);
                      outline(true);
                      marks(12);
                  }, {Mode::Lines}},
        FrameCase{"marks over an outline strip", [] {
                      ofSetColor(200, 200, 200);
                      outline(false);
                      marks(12);
                      ofSetColor(9, 9, 9);
                      ofNoFill();
                      ofCircle(50, 40, 9);
                  }, {Mode::Lines}},
        FrameCase{"fills, rings, grid lines and text alone", [] {
                      ofSetColor(30, 30, 30);
                      for (int y = 3; y < 64; y += 5) ofLine(0, y, 96, y);
                      ofSetColor(255, 0, 0);
                      outline(true);
                      ofNoFill();
                      ofSetColor(0, 255, 0);
                      ofRect(5.5f, 6, 40, 20);
                      ofSetColor(0, 0, 255);
                      ofDrawBitmapString("Quill\nform", 8, 20);
                  }, {Mode::Quads}},
        FrameCase{"a blended box and text between plain runs", [] {
                      marks(4);
                      // Blending turned on here and off at 203 brackets the box and text, which
                      // are expected as their own Quads batch between two Lines batches.
                      ofEnableAlphaBlending();
                      ofSetColor(20, 20, 20, 200);
                      ofFill();
                      ofRect(10, 10, 60, 40);
                      ofNoFill();
                      ofSetColor(255, 255, 255);
                      ofRect(10, 10, 60, 40);
                      ofDrawBitmapString("Press", 14, 30);
                      ofDisableAlphaBlending();
                      ofSetColor(1, 2, 3);
                      ofLine(0, 0, 95, 63);
                  }, {Mode::Lines, Mode::Quads, Mode::Lines}},
        FrameCase{"three pixels wide lines among fills", [] {
                      // A line width of 3 is set here, and the expected list splits the frame into
                      // six batches of several modes.
                      ofSetLineWidth(3);
                      ofSetColor(255, 0, 0);
                      ofRect(0, 0, 30, 30);
                      ofSetColor(0, 255, 0);
                      ofLine(5, 5, 80, 40);
                      ofLine(5, 50, 80, 20);
                      ofSetColor(0, 0, 255);
                      outline(false);
                      ofSetColor(255, 255, 0);
                      ofFill();
                      ofCircle(60, 30, 8);
                      ofNoFill();
                      ofCircle(20, 40, 8);
                      ofRect(40, 40, 20, 10);
                  }, {Mode::Quads, Mode::Lines, Mode::LineStrip, Mode::Quads, Mode::LineLoop, Mode::LineLoop}}),
    ByCaseName());

// The editor's frame of 1,000 segments with every mark shown: the grid, the
// axes, the filled outline, its 5,001 marks and the status texts share one
// line state, so they come as one batch of lines after the clear, and it
// draws what they draw one by one.
class EditorBatches : public HeadlessTest {};

TEST_F(EditorBatches, TheDenseAllMarksFrameIsOneBatchAfterTheClear) {
    testApp* app = start(new testApp);
    app->showHelp = false;
    app->gui.setVisible(false);
    std::vector<ofxPoint2f> s;
    // The wavy points are scaled down by 100 and used for both the start and the end shape.
    for (const ofVertex2& p : denseWavy()) s.push_back(ofxPoint2f(p.x / 100.0f, p.y / 100.0f));
    app->startShape = app->endShape = s;
    app->fillShape = true;
    window.frame();
    const ofDrawList& f = window.lastFrame();
    ofDrawBatches d;
    ofBuildDrawBatches(f, d);
    // This assertion guards the index into batches[1], so a wrong count still reports its failure
    // instead of reading past the end.
    ASSERT_GE(d.batches.size(), 2u);
    EXPECT_EQ(d.batches[0].mode, Mode::Clear);
    EXPECT_EQ(d.batches.size(), 2u);
    EXPECT_EQ(d.batches[1].mode, Mode::Lines);
    const Picture want = drawnOneByOne(f), got = drawnInBatches(d, f.width, f.height);
    EXPECT_EQ(got.differences(want), 0);
    // A dense frame must cover more than 100000 pixels, so the comparison tests a full picture.
    EXPECT_GT(want.drawn(), 100000);
}

}  // namespace
