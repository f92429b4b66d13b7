// Drawing a frame: grid, axes, the mirrored outline, handles and anchors,
// "whelp!" for a key frame that cannot be drawn, and the status texts.
// Every check reads the frame the headless window recorded.

#include "headless_fixture.h"
#include "pixel_reference.h"
#include "support/stdout_capture.h"
#include "testApp.h"

#include <cmath>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

namespace {

using Shape = std::vector<ofxPoint2f>;
using Kind = ofPrimitiveKind;

// Builds an opaque colour, with alpha fixed at 255, so it compares equal to a recorded fully
// opaque state colour. Each channel is cast to unsigned char, so callers pass values from 0 to
// 255.
ofColorRGBA rgb(int r, int g, int b) {
    return {static_cast<unsigned char>(r), static_cast<unsigned char>(g), static_cast<unsigned char>(b), 255};
}
// Splits a 0xRRGGBB value into its three channels. For example, 0xFF8000 becomes rgb(255, 128, 0).
ofColorRGBA hex(int h) { return rgb((h >> 16) & 0xff, (h >> 8) & 0xff, h & 0xff); }

// A line segment from its two endpoints in window pixels. Equality is exact float comparison, so
// expected values must be built the same way the drawing computes them.
struct Seg {
    float x1, y1, x2, y2;
    bool operator==(const Seg& o) const { return x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2; }
};
// Lets gtest print both vectors of segments when an EXPECT_EQ on them fails.
std::ostream& operator<<(std::ostream& os, const Seg& s) {
    return os << "(" << s.x1 << "," << s.y1 << ")-(" << s.x2 << "," << s.y2 << ")";
}

// Lines in one colour, in drawing order, in window pixels.
std::vector<Seg> linesIn(const ofDrawList& f, ofColorRGBA c) {
    std::vector<Seg> out;
    for (const ofPrimitive& p : f.primitives) {
        // Matching the exact colour keeps the three kinds of line apart: the grid at 30, the axes
        // at 50 and the handle lines at 127.
        if (p.kind != Kind::Line || p.state.color != c) continue;
        ofVertex2 a = p.windowVertex(0), b = p.windowVertex(1);
        out.push_back({a.x, a.y, b.x, b.y});
    }
    return out;
}

// Returns pointers into the given list, in drawing order, for every primitive of one kind.
std::vector<const ofPrimitive*> ofKind(const ofDrawList& f, Kind k) {
    std::vector<const ofPrimitive*> out;
    for (const ofPrimitive& p : f.primitives)
        if (p.kind == k) out.push_back(&p);
    return out;
}

// Index of the first primitive after the two axes.
size_t afterAxes(const ofDrawList& f) {
    // Finds the last line drawn in the axis grey. With no such line it returns 1.
    size_t last = 0;
    for (size_t i = 0; i < f.primitives.size(); ++i)
        if (f.primitives[i].kind == Kind::Line && f.primitives[i].state.color == rgb(50, 50, 50)) last = i;
    return last + 1;
}

// Makes n distinct points so that the tests can vary the point count freely. For n = 3 the points
// are (0, -1), (0.1, -0.75) and (0.2, -0.5).
Shape numbered(int n) {
    Shape s;
    for (int k = 0; k < n; ++k) s.push_back(ofxPoint2f(0.1f * k, 0.25f * k - 1.0f));
    return s;
}

// The start-up outline split into m segments, the last one at a third each time.
Shape segments(int m) {
    testApp splitter;
    splitter.startShape = {{0, -1}, {1, -1}, {1, 1}, {0, 1}};
    splitter.endShape = splitter.startShape;
    for (int k = 1; k < m; ++k) splitter.splitSegment(static_cast<int>(splitter.startShape.size()) - 2, 1.0f / 3.0f);
    return splitter.startShape;
}

class DrawTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // Each test starts from a fresh app at the fixture's window size. The outline tests rely
        // on that size's centre, (640, 360).
        app = start(new testApp);
        // With the help screen off, the help box and its texts do not cover the frame or add Text
        // primitives.
        app->showHelp = false;
        // Most checks read the frame without the panel's own drawing.
        app->gui.setVisible(false);
    }
    // Runs one full frame and returns what the headless window recorded for it.
    const ofDrawList& frame() {
        window.frame();
        return window.lastFrame();
    }
    // The recorded outline: the first primitive after the axes.
    const ofPrimitive& outline(const ofDrawList& f) { return f.primitives.at(afterAxes(f)); }

    testApp* app = nullptr;
};

// The expected lines step by gridSize outward from the centre while the step stays strictly below
// half the window. At 1280 x 720 with a grid of 360 there are two vertical lines and no horizontal
// ones. With a grid of 640 or 1000 there are none at all.
TEST_F(DrawTest, GridLinesStandEveryGridSizeOnBothSidesOfEachAxis) {
    struct Case { int w, h, g; };
    for (Case c : {Case{1280, 720, 10}, Case{1281, 721, 10}, Case{1280, 720, 7}, Case{1280, 720, 360},
                   Case{1280, 720, 640}, Case{1280, 720, 1000}, Case{300, 200, 1}}) {
        window.resize(c.w, c.h);
        app->gridSize = c.g;
        const ofDrawList& f = frame();
        // Integer division happens before the conversion, so a 1281 x 721 window still centres at
        // (640, 360), not (640.5, 360.5).
        const float cx = c.w / 2, cy = c.h / 2;
        std::vector<Seg> want;
        // The order is right then left for each step, all vertical lines before the horizontal
        // ones. linesIn keeps the drawing order, so the comparison checks the order too.
        for (int j = c.g; j < c.w / 2; j += c.g) {
            want.push_back({cx + j, 0, cx + j, float(c.h)});
            want.push_back({cx - j, 0, cx - j, float(c.h)});
        }
        for (int j = c.g; j < c.h / 2; j += c.g) {
            want.push_back({0, cy + j, float(c.w), cy + j});
            want.push_back({0, cy - j, float(c.w), cy - j});
        }
        EXPECT_EQ(linesIn(f, rgb(30, 30, 30)), want) << c.w << "x" << c.h << " grid " << c.g;
        // The grid is drawn before the axes.
        EXPECT_EQ(f.primitives.at(1).kind, Kind::Line);
        // Index 1 holds the first line drawn. When the grid is empty it is the first axis instead.
        EXPECT_EQ(f.primitives.at(1).state.color, want.empty() ? rgb(50, 50, 50) : rgb(30, 30, 30));
    }
}

// With a grid of 10, the vertical lines sit at offsets 10 to 630, giving 63 on each side and 126
// in all. The horizontal lines sit at offsets 10 to 350, giving 70. That makes 196 grid lines, the
// count checked in later tests.
TEST_F(DrawTest, GridAt1280x720And10Has126VerticalAnd70HorizontalLines) {
    const ofDrawList& f = frame();
    std::vector<float> xs, ys;
    for (const Seg& s : linesIn(f, rgb(30, 30, 30))) {
        if (s.x1 == s.x2) {
            EXPECT_EQ(s.y1, 0.0f);
            EXPECT_EQ(s.y2, 720.0f);
            xs.push_back(s.x1);
        } else {
            EXPECT_EQ(s.y1, s.y2);
            EXPECT_EQ(s.x1, 0.0f);
            EXPECT_EQ(s.x2, 1280.0f);
            ys.push_back(s.y1);
        }
    }
    ASSERT_EQ(xs.size(), 126u);
    ASSERT_EQ(ys.size(), 70u);
    for (float x : xs) {
        EXPECT_EQ(std::fmod(x, 10.0f), 0.0f) << x;
        EXPECT_TRUE(x >= 10 && x <= 1270 && x != 640) << x;
    }
    for (float y : ys) {
        EXPECT_EQ(std::fmod(y, 10.0f), 0.0f) << y;
        EXPECT_TRUE(y >= 10 && y <= 710 && y != 360) << y;
    }
    // The first step puts a line at 640 + 10 = 650 and then at 640 - 10 = 630. The horizontal
    // lines follow the same pattern from 360.
    EXPECT_EQ(xs.front(), 650.0f);
    EXPECT_EQ(xs[1], 630.0f);
    EXPECT_EQ(ys.front(), 370.0f);
    EXPECT_EQ(ys[1], 350.0f);

    app->drawGrid = false;
    EXPECT_TRUE(linesIn(frame(), rgb(30, 30, 30)).empty());
}

// A zero or negative size leaves only the grid out. Both axes and the 42-vertex start-up outline
// are still drawn.
TEST_F(DrawTest, GridSizeBelowOneDrawsNoGridInsteadOfLoopingForever) {
    for (int g : {0, -5}) {
        app->gridSize = g;
        const ofDrawList& f = frame();
        EXPECT_TRUE(linesIn(f, rgb(30, 30, 30)).empty()) << g;
        EXPECT_EQ(linesIn(f, rgb(50, 50, 50)).size(), 2u) << g;
        EXPECT_EQ(outline(f).vertices.size(), 42u) << g;
    }
}

TEST_F(DrawTest, AxesRunThroughTheIntegerCentre) {
    struct Case { int w, h; bool grid; };
    for (Case c : {Case{1280, 720, true}, Case{1281, 721, true}, Case{1281, 721, false}, Case{640, 200, false}}) {
        window.resize(c.w, c.h);
        app->drawGrid = c.grid;
        const float cx = c.w / 2, cy = c.h / 2;
        EXPECT_EQ(linesIn(frame(), rgb(50, 50, 50)),
                  (std::vector<Seg>{{cx, 0, cx, float(c.h)}, {0, cy, float(c.w), cy}}))
            << c.w << "x" << c.h;
    }
}

// The strip is laid out as p[0], then 20 samples for each forward segment, then 20 for each
// mirrored segment, then a final copy of p[0]. That gives 40m + 2 vertices, 42 for a single
// segment.
TEST_F(DrawTest, OutlineHasP0TheForwardSegmentsTheMirroredOnesAndTheClosingCopy) {
    for (int m : {1, 2, 3}) {
        app->startShape = segments(m);
        app->endShape = app->startShape;
        const Shape p = app->zoomedCopy(app->startShape);
        const int n = static_cast<int>(p.size());
        ASSERT_EQ(n, 3 * m + 1);
        const ofDrawList& f = frame();
        const ofPrimitive& o = outline(f);
        ASSERT_EQ(o.kind, Kind::LineStrip) << m;
        EXPECT_EQ(o.state.color, rgb(255, 255, 255));
        EXPECT_FALSE(o.state.smoothing);
        // The outline is translated to the window centre, so its vertices stay in zoomed shape
        // units.
        EXPECT_EQ(o.state.tx, 640.0f);
        EXPECT_EQ(o.state.ty, 360.0f);
        const std::vector<ofVertex2>& v = o.vertices;
        ASSERT_EQ(v.size(), static_cast<size_t>(40 * m + 2)) << m << " segments";
        EXPECT_EQ(v[0].x, p[0].x);
        EXPECT_EQ(v[0].y, p[0].y);
        for (int s = 0; s < m; ++s) {
            // Forward segment s ends on anchor 3s + 3.
            EXPECT_EQ(v[20 + 20 * s].x, p[3 * s + 3].x) << s;
            EXPECT_EQ(v[20 + 20 * s].y, p[3 * s + 3].y) << s;
            // Mirrored pass r retraces segment m - 1 - r and ends on its first anchor.
            const int r = s;
            // Mirrored pass r ends on the mirror of this anchor. For m = 2 and n = 7, pass 0 ends
            // on M(p[3]) and pass 1 on M(p[0]).
            const int a = n - 1 - 3 * (r + 1);
            EXPECT_EQ(v[20 + 20 * (m + r)].x, -p[a].x) << r;
            EXPECT_EQ(v[20 + 20 * (m + r)].y, p[a].y) << r;
        }
        // The mirrored half begins at p[n - 1] itself.
        EXPECT_EQ(v[1 + 20 * m].x, p[n - 1].x);
        EXPECT_EQ(v[1 + 20 * m].y, p[n - 1].y);
        EXPECT_EQ(v[40 * m + 1].x, p[0].x);
        EXPECT_EQ(v[40 * m + 1].y, p[0].y);
        // With both end anchors on the axis the mirror half is the edited half reflected.
        for (int i = 1; i <= 20 * m; ++i) {
            EXPECT_NEAR(v[40 * m + 1 - i].x, -v[i].x, 1e-3) << "vertex " << i << " of " << m;
            EXPECT_NEAR(v[40 * m + 1 - i].y, v[i].y, 1e-3) << "vertex " << i << " of " << m;
        }
    }
}

TEST_F(DrawTest, OffAxisEndsGiveACrossingFirstMirroredSegmentAndAStraightClosure) {
    // At zoom 100, p[0] becomes (50, -100) and p[3] becomes (40, 100). Neither end lies on the
    // axis.
    app->startShape = {{0.5f, -1}, {1, -1}, {1, 1}, {0.4f, 1}};
    const ofPrimitive& o = outline(frame());
    ASSERT_EQ(o.vertices.size(), 42u);
    const std::vector<ofVertex2>& v = o.vertices;
    // The mirrored pass starts at p[3] unreflected. The closing vertex then jumps from M(p[0]) at
    // (-50, -100) straight to p[0] at (50, -100).
    EXPECT_EQ(v[21].x, 40.0f);  // p[3] itself, not its mirror
    EXPECT_EQ(v[21].y, 100.0f);
    EXPECT_EQ(v[40].x, -50.0f);
    EXPECT_EQ(v[40].y, -100.0f);
    EXPECT_EQ(v[41].x, 50.0f);
    EXPECT_EQ(v[41].y, -100.0f);
    // The first mirrored segment runs from p[3] through M(p[2]) and M(p[1]) to M(p[0]).
    for (int i = 0; i < 20; ++i) {
        // The parameter t = i / 19 puts the 20 samples on both ends of the curve, t = 0 and t = 1.
        // The control points are p[3] = (40, 100), M(p[2]) = (-100, 100), M(p[1]) = (-100, -100)
        // and M(p[0]) = (-50, -100).
        const double t = i / 19.0, u = 1 - t;
        const double x = u * u * u * 40 + 3 * u * u * t * -100 + 3 * u * t * t * -100 + t * t * t * -50;
        const double y = u * u * u * 100 + 3 * u * u * t * 100 + 3 * u * t * t * -100 + t * t * t * -100;
        EXPECT_NEAR(v[21 + i].x, x, 1e-3) << i;
        EXPECT_NEAR(v[21 + i].y, y, 1e-3) << i;
    }
}

TEST_F(DrawTest, FillShapeFillsTheOutlineUnderTheHandles) {
    // With fill on, the outline is recorded as a Polygon with the same 42 vertices instead of a
    // LineStrip.
    app->fillShape = true;
    const ofDrawList& f = frame();
    const size_t at = afterAxes(f);
    const ofPrimitive& o = f.primitives.at(at);
    EXPECT_EQ(o.kind, Kind::Polygon);
    EXPECT_EQ(o.vertices.size(), 42u);
    EXPECT_EQ(o.state.color, rgb(255, 255, 255));
    // Anchors and handles follow on top of the fill.
    EXPECT_EQ(f.primitives.at(at + 1).kind, Kind::LineLoop);
    // The 150 x 200 oval, pixel for pixel.
    const PixelMap want = oddRuleReference(o.vertices, 640, 360, 1280, 720), got = paint(o.pixels, 1280, 720);
    EXPECT_EQ(got, want) << pixelDifference(want, got);
    EXPECT_EQ(got.at(640, 360), 1);
    EXPECT_EQ(got.at(566, 360), 1);  // the samples reach x = 640 - 74.79
    EXPECT_EQ(got.at(565, 360), 0);
}

// Key frames of 3,001 points (1,000 segments) in shape units.
Shape shapeUnits(const std::vector<ofVertex2>& pixels) {
    Shape s;
    // Dividing by 100 means a zoom of 100 maps the points back onto the reference pixel
    // coordinates.
    for (const ofVertex2& p : pixels) s.push_back(ofxPoint2f(p.x / 100.0f, p.y / 100.0f));
    return s;
}

TEST_F(DrawTest, ADenseFilledOutlineLightsWhatTheOddRuleEnclosesPixelForPixel) {
    struct Case {
        const char* what;
        Shape start, end;
        bool play;
        int zoom;
        long atLeast;  // pixels lit, so that an empty fill cannot pass
    };
    const Case cases[] = {
        {"circle of 1,000 segments", shapeUnits(denseCircle()), shapeUnits(denseWavy()), false, 100, 280000},
        {"playback halfway to the wavy outline", shapeUnits(denseCircle()), shapeUnits(denseWavy()), true, 100, 200000},
        {"self-crossing curls at zoom 37", shapeUnits(denseCurls()), shapeUnits(denseCurls()), false, 37, 20000},
        {"wavy at zoom 150, past the window", shapeUnits(denseWavy()), shapeUnits(denseWavy()), false, 150, 300000},
    };
    for (const Case& c : cases) {
        app->startShape = c.start;
        app->endShape = c.end;
        app->play = c.play;
        // Update adds 0.5 before drawing, so playback interpolates at stage 50. The stage matters
        // only when play is set.
        app->animationStage = 49.5f;
        app->zoom = c.zoom;
        app->fillShape = true;
        const ofDrawList& f = frame();
        const ofPrimitive& o = outline(f);
        ASSERT_EQ(o.kind, Kind::Polygon) << c.what;
        ASSERT_EQ(o.vertices.size(), 40002u) << c.what;
        const PixelMap want = oddRuleReference(o.vertices, o.state.tx, o.state.ty, 1280, 720);
        const PixelMap got = paint(o.pixels, 1280, 720);
        EXPECT_EQ(got, want) << c.what << ": " << pixelDifference(want, got);
        // The reference fill would also match an empty paint, so a minimum count of lit pixels is
        // required as well.
        EXPECT_GE(std::count(got.lit.begin(), got.lit.end(), 1), c.atLeast) << c.what;
    }
}

// The pixel a point of the drawn list lies in: floor(c + 3/8) on each axis.
int pixelOf(float offset, int centre) { return static_cast<int>(std::floor(static_cast<double>(offset) + centre + 0.375)); }

// With handles off, the only LineLoops are the squares on the two anchors, p[0] and p[3]. The ring
// is placed through pixelOf. For example, an offset of -0.4 about 640 lands in pixel
// floor(639.975) = 639.
TEST_F(DrawTest, AnchorSquaresLightTheSevenBySevenRingAboutTheAnchorsPixel) {
    struct Case { int zoom; ofxPoint2f first, last; };
    const Case cases[] = {
        {100, {0, -1}, {0, 1}},  // the start-up anchors, (640, 260) and (640, 460)
        {100, {0.0137f, -1.0049f}, {0.2f, 1.0061f}},
        {37, {0.5f, -1.01f}, {-0.3f, 0.99f}},
        {150, {0.75f, -0.333f}, {0.001f, 2.2f}},
        {333, {-1.1f, -1}, {1.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        app->startShape = {c.first, {1, -1}, {1, 1}, c.last};
        app->zoom = c.zoom;
        app->drawHandles = false;
        const Shape p = app->zoomedCopy(app->startShape);
        const std::vector<const ofPrimitive*> squares = ofKind(frame(), Kind::LineLoop);
        ASSERT_EQ(squares.size(), 2u);
        for (int k = 0; k < 2; ++k) {
            // For k = 0 this is p[0] and for k = 1 it is p[3], matching the drawing order of the
            // two squares.
            const ofxPoint2f& at = p[3 * k];
            const PixelMap want = ringAbout(pixelOf(at.x, 640), pixelOf(at.y, 360), 1280, 720);
            const PixelMap got = paint(squares[k]->pixels, 1280, 720);
            EXPECT_EQ(got, want) << "zoom " << c.zoom << ", anchor at (" << at.x << ", " << at.y
                                 << "): " << pixelDifference(want, got);
        }
    }
}

struct Mark {
    Kind kind;
    ofColorRGBA color;
    // Handles have no anchor to join, so callers set to to -1 for squares and discs.
    int index;  // the point it marks
    int to;     // for a line: the anchor it joins
};

TEST_F(DrawTest, HandlesAndAnchorsInIndexOrderWithTheSelectionHighlighted) {
    app->startShape = segments(2);
    const Shape p = app->zoomedCopy(app->startShape);
    const int n = static_cast<int>(p.size());
    // The values -1 and 100 match no point, so nothing is highlighted for them. The others cover
    // anchors and handles of both segments.
    for (int selected : {-1, 0, 1, 2, 3, 5, 6, 7, 100}) {
        app->selectedPoint = selected;
        std::vector<Mark> want;
        // Points with l % 3 == 0 are anchors. A handle at l % 3 == 1 joins the anchor before it,
        // and one at l % 3 == 2 joins the anchor after it. For n = 7, point 1 joins 0, point 2
        // joins 3, point 4 joins 3 and point 5 joins 6.
        for (int l = 0; l < n; ++l) {
            const bool sel = l == selected;
            if (l % 3 == 0) {
                want.push_back({Kind::LineLoop, hex(sel ? 0x0000FF : 0x0080FF), l, -1});
            } else {
                want.push_back({Kind::Polygon, hex(sel ? 0xFF0000 : 0xFF8000), l, -1});
                want.push_back({Kind::Line, rgb(127, 127, 127), l, l % 3 == 1 ? l - 1 : l + 1});
            }
        }
        const ofDrawList& f = frame();
        // The + 1 skips the outline, which is drawn straight after the axes and before any mark.
        const size_t first = afterAxes(f) + 1;
        ASSERT_GE(f.primitives.size(), first + want.size());
        for (size_t k = 0; k < want.size(); ++k) {
            const ofPrimitive& got = f.primitives[first + k];
            const Mark& w = want[k];
            const ofxPoint2f& at = p[w.index];
            ASSERT_EQ(got.kind, w.kind) << "mark " << k << " selected " << selected;
            EXPECT_EQ(got.state.color, w.color) << "point " << w.index << " selected " << selected;
            EXPECT_EQ(got.state.tx, 640.0f);
            if (w.kind == Kind::LineLoop) {  // 7 x 7 square centred on the anchor
                ASSERT_EQ(got.vertices.size(), 4u);
                const PixelMap ring = ringAbout(pixelOf(at.x, 640), pixelOf(at.y, 360), 1280, 720);
                const PixelMap lit = paint(got.pixels, 1280, 720);
                EXPECT_EQ(lit, ring) << "point " << w.index << ": " << pixelDifference(ring, lit);
                EXPECT_EQ(got.state.rectMode, OF_RECTMODE_CENTER);
                EXPECT_FALSE(got.state.fill);
                // Corners at ±3.5 from the anchor make the 7 x 7 square that ringAbout lights.
                EXPECT_EQ(got.vertices[0].x, at.x - 3.5f);
                EXPECT_EQ(got.vertices[0].y, at.y - 3.5f);
                EXPECT_EQ(got.vertices[2].x, at.x + 3.5f);
                EXPECT_EQ(got.vertices[2].y, at.y + 3.5f);
            } else if (w.kind == Kind::Polygon) {  // filled disc of radius 3
                ASSERT_EQ(got.vertices.size(), 22u);
                EXPECT_TRUE(got.state.fill);
                // The disc's first vertex lies at angle zero, one radius to the right of the
                // handle.
                EXPECT_FLOAT_EQ(got.vertices[0].x, at.x + 3);
                EXPECT_FLOAT_EQ(got.vertices[0].y, at.y);
            } else {  // grey line from the handle to its anchor
                EXPECT_EQ(got.vertices[0].x, at.x);
                EXPECT_EQ(got.vertices[0].y, at.y);
                EXPECT_EQ(got.vertices[1].x, p[w.to].x);
                EXPECT_EQ(got.vertices[1].y, p[w.to].y);
            }
        }
    }
}

TEST_F(DrawTest, HandleAndPointSwitches) {
    struct Case { bool handles, points; int discs, squares; };
    // The outline from segments(2) has 7 points: 3 anchors, each a square, and 4 handles, each a
    // disc with a grey line. Fill is off, so every Polygon here is a handle disc.
    for (Case c : {Case{true, true, 4, 3}, Case{false, true, 0, 3}, Case{true, false, 4, 0}, Case{false, false, 0, 0}}) {
        app->startShape = segments(2);
        app->drawHandles = c.handles;
        app->drawPoints = c.points;
        const ofDrawList& f = frame();
        EXPECT_EQ(ofKind(f, Kind::Polygon).size(), static_cast<size_t>(c.discs)) << c.handles << c.points;
        EXPECT_EQ(ofKind(f, Kind::LineLoop).size(), static_cast<size_t>(c.squares)) << c.handles << c.points;
        EXPECT_EQ(linesIn(f, rgb(127, 127, 127)).size(), static_cast<size_t>(c.discs));
        // The outline is drawn whatever the two switches say.
        EXPECT_EQ(ofKind(f, Kind::LineStrip).size(), 1u);
    }
}

TEST_F(DrawTest, ZoomedCopyMultipliesXAndYAndKeepsZ) {
    Shape s = {{0.1f, -0.3f}, {1.7f, 2.9f}};
    s[1].z = 5;
    for (int zoom : {100, 37, 0, -2}) {
        app->zoom = zoom;
        const Shape r = app->zoomedCopy(s);
        ASSERT_EQ(r.size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            // Zero and negative zooms are accepted and multiply like any other value.
            EXPECT_EQ(r[i].x, s[i].x * static_cast<float>(zoom));
            EXPECT_EQ(r[i].y, s[i].y * static_cast<float>(zoom));
            EXPECT_EQ(r[i].z, s[i].z);
        }
    }
    // The input is unchanged, so zoomedCopy works on a copy.
    EXPECT_EQ(s[0], ofxPoint2f(0.1f, -0.3f));
    EXPECT_TRUE(app->zoomedCopy(Shape{}).empty());

    // Zoom 0 puts everything on the window centre.
    app->zoom = 0;
    const ofDrawList& f = frame();
    for (const ofPrimitive* o : ofKind(f, Kind::LineStrip))
        for (const ofVertex2& v : o->vertices) EXPECT_EQ(std::fabs(v.x) + std::fabs(v.y), 0.0f);
}

TEST_F(DrawTest, PlaybackDrawsTheInterpolatedFrameAndKeepsTheSelectionByIndex) {
    app->startShape = {{0, -1}, {1, -1}, {1, 1}, {0, 1}};
    app->endShape = {{0, -2}, {2, -2}, {3, 2}, {0, 2}};
    app->play = true;
    app->animationStage = 49.5f;  // update adds 0.5 before the frame is drawn
    app->viewingStart = false;
    app->selectedPoint = 2;
    const ofDrawList& f = frame();
    EXPECT_EQ(app->animationStage, 50.0f);
    // The expected points come from the same interpolation at stage 50 that the frame used.
    const Shape p = app->zoomedCopy(app->interpolateShapes(50.0f));
    const ofPrimitive& o = outline(f);
    ASSERT_EQ(o.vertices.size(), 42u);
    EXPECT_EQ(o.vertices[0].x, p[0].x);
    // Halfway between y = -1 and y = -2 is -1.5, which becomes -150 at zoom 100.
    EXPECT_EQ(o.vertices[0].y, -150.0f);
    EXPECT_EQ(o.vertices[20].y, 150.0f);
    const std::vector<const ofPrimitive*> discs = ofKind(f, Kind::Polygon);
    ASSERT_EQ(discs.size(), 2u);
    // The discs come in index order. Handle 1 keeps the plain orange and handle 2, the selected
    // one, is red.
    EXPECT_EQ(discs[0]->state.color, hex(0xFF8000));
    EXPECT_EQ(discs[1]->state.color, hex(0xFF0000));
    EXPECT_FLOAT_EQ(discs[1]->vertices[0].x, 200.0f + 3);  // handle 2 at (2, 1) * 100
    // Playback draws an interpolated copy and leaves the key frames unchanged.
    EXPECT_EQ(app->endShape[2], ofxPoint2f(3, 2));

    bool sawView = false;
    // The view text follows viewingStart even while playback is running.
    for (const ofPrimitive* t : ofKind(f, Kind::Text)) sawView |= t->text == "Viewing END SHAPE!";
    EXPECT_TRUE(sawView);
}

TEST_F(DrawTest, WhelpForCountsThatAreNotThreeKPlusOne) {
    struct Case { int points; bool drawable; };
    // Only counts of the form 3k + 1 (4, 7 and 10 here) can be drawn. Zero points cannot be drawn
    // either.
    for (Case c : {Case{0, false}, Case{1, false}, Case{2, false}, Case{3, false}, Case{4, true}, Case{5, false},
                   Case{6, false}, Case{7, true}, Case{8, false}, Case{10, true}}) {
        app->startShape = numbered(c.points);
        app->endShape = app->startShape;
        const Shape before = app->startShape;
        std::vector<ofDrawList> frames;
        const std::string out = stdoutOf([&] {
            frames.push_back(frame());
            frames.push_back(frame());
        });
        // Each undrawable frame prints the word once, with no newline, so two frames give it twice
        // in a row.
        EXPECT_EQ(out, c.drawable ? "" : "whelp!whelp!") << c.points << " points";
        for (const ofDrawList& f : frames) {
            const size_t shapes = ofKind(f, Kind::LineStrip).size() + ofKind(f, Kind::Polygon).size() +
                                  ofKind(f, Kind::LineLoop).size();
            if (c.drawable) EXPECT_GT(shapes, 0u) << c.points;
            else EXPECT_EQ(shapes, 0u) << c.points;
            // Grid, axes and texts are drawn either way.
            EXPECT_EQ(linesIn(f, rgb(30, 30, 30)).size(), 196u);
            EXPECT_EQ(linesIn(f, rgb(50, 50, 50)).size(), 2u);
            EXPECT_EQ(ofKind(f, Kind::Text).size(), 3u);
        }
        // The point count stays the same, so drawing neither trims nor pads a shape it cannot
        // draw.
        EXPECT_EQ(app->startShape.size(), before.size());
    }
}

TEST_F(DrawTest, StatusTextsWithThePanelHidden) {
    ASSERT_FALSE(app->gui.isVisible());
    struct Case { int w, h; bool viewingStart; };
    for (Case c : {Case{1280, 720, true}, Case{1280, 720, false}, Case{800, 601, true}, Case{333, 100, false}}) {
        window.resize(c.w, c.h);
        app->viewingStart = c.viewingStart;
        // The rate is read after idle and before display, so it is the value the frame being drawn
        // formats.
        window.idle();
        const float rate = ofGetFrameRate();
        window.display();
        const std::vector<const ofPrimitive*> texts = ofKind(window.lastFrame(), Kind::Text);
        ASSERT_EQ(texts.size(), 3u);
        struct Want { std::string text; float x, y; };
        const Want want[] = {
            {"FPS: " + ofToString(static_cast<double>(rate), 7), 10, 20},
            {"Press TAB to toggle GUI, Press H to show Splash/Help", 10, float(c.h - 10)},
            {c.viewingStart ? "Viewing START SHAPE!" : "Viewing END SHAPE!",
             float(c.w - (c.viewingStart ? 170 : 154)), float(c.h - 10)},
        };
        for (size_t k = 0; k < 3; ++k) {
            EXPECT_EQ(texts[k]->text, want[k].text);
            EXPECT_EQ(texts[k]->x, want[k].x) << want[k].text;
            EXPECT_EQ(texts[k]->y, want[k].y) << want[k].text;
            EXPECT_EQ(texts[k]->state.color, rgb(255, 255, 255)) << want[k].text;
            EXPECT_EQ(texts[k]->state.tx, 0.0f);
            EXPECT_EQ(texts[k]->state.ty, 0.0f);
        }
        // The rate always shows seven digits after the point.
        EXPECT_TRUE(std::regex_match(texts[0]->text, std::regex("FPS: [0-9]+\\.[0-9]{7}"))) << texts[0]->text;
        // Either view text ends 10 pixels from the right edge at 8 pixels a glyph.
        EXPECT_EQ(texts[2]->x + 8 * texts[2]->text.size(), c.w - 10.0f);
    }
}

TEST_F(DrawTest, HelpScreenReplacesThePanelAndTheTexts) {
    app->showHelp = true;
    const ofDrawList& f = frame();
    const std::vector<const ofPrimitive*> texts = ofKind(f, Kind::Text);
    // The help screen draws 15 texts of its own and none of the three status texts.
    ASSERT_EQ(texts.size(), 15u);
    for (const ofPrimitive* t : texts) {
        EXPECT_EQ(t->text.rfind("FPS: ", 0), std::string::npos);
        EXPECT_NE(t->text, "Press TAB to toggle GUI, Press H to show Splash/Help");
        EXPECT_EQ(t->text.find("Viewing"), std::string::npos);
    }
    EXPECT_EQ(texts.front()->text, "This (unfinished) program let's you 'draw' a bezier based shape and save it");
    // Grid, axes, outline and marks are drawn under the box.
    const size_t at = afterAxes(f);
    EXPECT_EQ(f.primitives.at(at).kind, Kind::LineStrip);
    EXPECT_EQ(linesIn(f, rgb(30, 30, 30)).size(), 196u);
    // The box sits 17 from the end, so the 16 primitives after it include the 15 texts.
    const size_t box = f.primitives.size() - 17;
    EXPECT_EQ(f.primitives.at(box).kind, Kind::Polygon);
    EXPECT_EQ(f.primitives.at(box).state.color, (ofColorRGBA{20, 20, 20, 200}));
    // The start-up shape has two anchors, giving two squares, two discs and two handle lines. That
    // is six marks, and the box comes after them.
    EXPECT_GT(box, at + 6);
}

}  // namespace

namespace {

TEST_F(DrawTest, StatusTextsWithThePanelVisibleTakeThePanelsColour) {
    app->gui.setVisible(true);
    ASSERT_TRUE(app->gui.isVisible());
    for (bool viewingStart : {true, false}) {
        app->viewingStart = viewingStart;
        window.idle();
        const std::string ownRate = "FPS: " + ofToString(static_cast<double>(ofGetFrameRate()), 7);
        window.display();
        const ofDrawList& f = window.lastFrame();
        ASSERT_GE(f.primitives.size(), 3u);
        // With the panel visible, the hint and the view text are the last two primitives, after
        // the panel's own drawing.
        const ofPrimitive& hint = f.primitives[f.primitives.size() - 2];
        const ofPrimitive& view = f.primitives.back();
        EXPECT_EQ(hint.text, "Press TAB to toggle GUI, Press H to show Splash/Help");
        EXPECT_EQ(view.text, viewingStart ? "Viewing START SHAPE!" : "Viewing END SHAPE!");
        EXPECT_EQ(hint.state.color, rgb(204, 204, 204));
        EXPECT_EQ(view.state.color, rgb(204, 204, 204));
        // The panel drew between the marks and the hint, and no white rate of the program's own.
        const ofPrimitive& before = f.primitives[f.primitives.size() - 3];
        // The third primitive from the end must not be the program's own white rate text at (10,
        // 20).
        EXPECT_FALSE(before.kind == Kind::Text && before.text == ownRate && before.x == 10 && before.y == 20 &&
                     before.state.color == rgb(255, 255, 255));
        size_t lastMark = 0;
        for (size_t i = 0; i < f.primitives.size(); ++i)
            if (f.primitives[i].state.tx == 640.0f) lastMark = i;
        EXPECT_LT(lastMark + 1, f.primitives.size() - 2) << "the panel drew nothing";
    }
}

}  // namespace
