// Mouse editing through the headless window: selection, double-click
// insertion, Alt-click deletion and the drags with their modifiers.

#include "headless_fixture.h"
#include "support/stdout_capture.h"
#include "testApp.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using Shape = std::vector<ofxPoint2f>;

constexpr int kCx = 640, kCy = 360;  // window centre of 1280 x 720
// Short names for the modifier bits passed to presses and drags.
constexpr int kShift = OF_MODIFIER_SHIFT, kCtrl = OF_MODIFIER_CONTROL, kAlt = OF_MODIFIER_ALT;

// Each test starts with a testApp that has drawn its first frame, so mouse input is already
// delivered.
class MouseTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        app = start(new testApp);
        window.frame();  // mouse input counts only after the first frame
    }

    // Both key frames set to the same points.
    void setBoth(const Shape& s) { setBothTo(s, s); }
    // Sets the two key frames directly, bypassing any editing.
    void setBothTo(const Shape& start, const Shape& end) {
        app->startShape = start;
        app->endShape = end;
    }

    // Returns what the press printed to standard output; no release follows, so any selection
    // stays.
    std::string press(int x, int y, int mods = 0) {
        return stdoutOf([&] { window.mousePress(x, y, 0, mods); });
    }
    // A press then a release at the same pixel with the same modifiers; only the press's output is
    // returned.
    std::string click(int x, int y, int mods = 0) {
        std::string out = press(x, y, mods);
        window.mouseRelease(x, y, 0, mods);
        return out;
    }

    testApp* app = nullptr;
};

// The start-up outline, in pixels: anchors (640,260), (640,460); handles (740,260), (740,460).
TEST_F(MouseTest, StartOutlineIsWhereTheEndToEndTestsExpectIt) {
    // The start outline holds four points: anchor, handle, handle, anchor.
    ASSERT_EQ(app->startShape.size(), 4u);
    EXPECT_EQ(click(640, 260), "User selected point 0\n");
    EXPECT_EQ(click(740, 260), "User selected point 1\n");
    EXPECT_EQ(click(740, 460), "User selected point 2\n");
    EXPECT_EQ(click(640, 460), "User selected point 3\n");
    // (700,360) lies at least 5 px from each of the four points, so nothing is selected.
    EXPECT_EQ(click(700, 360), "No point selected by user!\n");
}

TEST_F(MouseTest, EveryPointInReachIsReportedAndTheLastStaysSelected) {
    // Anchor 3 at (740,360) with its handles 2 px either side.
    setBoth({{0, -1}, {0.5f, -1}, {0.98f, 0}, {1, 0}, {1.02f, 0}, {0.5f, 1}, {0, 1}});
    // At zoom 100, points 2, 3 and 4 sit at x 738, 740 and 742, all within reach, so each is
    // reported in index order and the last, 4, stays selected.
    EXPECT_EQ(press(740, 360), "User selected point 2\nUser selected point 3\nUser selected point 4\n");
    EXPECT_EQ(app->selectedPoint, 4);

    const Shape before = app->startShape;
    window.mouseDrag(760, 380);
    // The dragged point is set to the mouse position: offset (120,20) from the centre over zoom
    // 100 gives (1.2, 0.2).
    EXPECT_EQ(app->startShape[4], ofxPoint2f(1.2f, 0.2f));
    for (int i : {0, 1, 2, 3, 5, 6}) EXPECT_EQ(app->startShape[i], before[i]) << i;
    EXPECT_EQ(app->endShape, before);  // only the viewed key frame is dragged
    window.mouseRelease(760, 380);
    // Releasing clears the selection to -1.
    EXPECT_EQ(app->selectedPoint, -1);
}

// Distances from handle 1: 4 px and about 4.24 px hit, while every case at exactly 5 px, along an
// axis or as a 3-4-5 offset, misses.
TEST_F(MouseTest, PickRadiusIsStrictlyBelowFivePixels) {
    struct Case { int x, y; bool hit; };
    // Handle 1 lies at (740,260).
    for (Case c : {Case{745, 260, false}, Case{744, 260, true}, Case{743, 264, false}, Case{740, 255, false},
                   Case{737, 256, false}, Case{737, 257, true}, Case{735, 260, false}}) {
        std::string out = click(c.x, c.y);
        EXPECT_EQ(out, c.hit ? "User selected point 1\n" : "No point selected by user!\n") << c.x << "," << c.y;
        // A second apart, consecutive clicks can never make a double click.
        clock.millis += 1000;
    }
}

// Moving without a button pressed moves no point and keeps the selection; a release with any
// button clears it, after which a drag changes nothing.
TEST_F(MouseTest, MouseMovedAndReleaseWithAnyButton) {
    press(740, 260);
    EXPECT_EQ(app->selectedPoint, 1);
    const Shape before = app->startShape;
    window.mouseMove(800, 300);
    EXPECT_EQ(app->startShape, before);
    EXPECT_EQ(app->selectedPoint, 1);
    window.mouseRelease(10, 10, 2);
    EXPECT_EQ(app->selectedPoint, -1);
    window.mouseDrag(800, 300);
    EXPECT_EQ(app->startShape, before);
}

// On the start outline, (715,360) is the curve's point at t = 0.5, out of reach of every point.
TEST_F(MouseTest, DoubleClickNeedsTheSamePixelWithinTwoHundredMillis) {
    // dx moves the second click off the first one's pixel; gap is the time between the two presses
    // in ms.
    struct Case { int dx; uint64_t gap; bool inserts; };
    // A gap of 200 ms still inserts and 201 does not; one pixel off never inserts, even with no
    // gap.
    for (Case c : {Case{0, 200, true}, Case{0, 201, false}, Case{1, 0, false}, Case{0, 0, true}}) {
        SCOPED_TRACE(testing::Message() << "dx " << c.dx << " gap " << c.gap);
        app->startShape = {{0, -1}, {1, -1}, {1, 1}, {0, 1}};
        app->endShape = app->startShape;
        // Five seconds keep each case's first click clear of the previous case's presses.
        clock.millis += 5000;
        EXPECT_EQ(click(715, 360), "No point selected by user!\n");
        clock.millis += c.gap;
        std::string out = click(715 + c.dx, 360);
        // A double click prints nothing and splits the segment, taking both key frames from 4
        // points to 7.
        EXPECT_EQ(out, c.inserts ? "" : "No point selected by user!\n");
        EXPECT_EQ(app->startShape.size(), c.inserts ? 7u : 4u);
        EXPECT_EQ(app->endShape.size(), c.inserts ? 7u : 4u);
    }
}

// The third press is measured from the second one, 150 ms before, so it inserts again and the
// frames grow past 10 points.
TEST_F(MouseTest, AThirdPressWithinTheIntervalIsAgainADoubleClick) {
    click(715, 360);
    clock.millis += 100;
    click(715, 360);
    ASSERT_EQ(app->startShape.size(), 7u);
    clock.millis += 150;  // 250 ms after the first, 150 after the second
    EXPECT_EQ(click(715, 360), "");
    EXPECT_GE(app->startShape.size(), 10u);
}

TEST_F(MouseTest, TheFirstPressIsNeverADoubleClickEvenAtTheCentre) {
    // A straight outline through the centre; the last-press fields read as a press at (0,0) at time 0.
    setBoth({{-1, 0}, {-0.3f, 0}, {0.3f, 0}, {1, 0}});
    // With the elapsed time and the stored press time both zero, the first click at the centre
    // still inserts nothing.
    ofResetElapsedTimeCounter();
    app->lastPressTime = 0;
    ASSERT_EQ(app->lastPressPosition, ofxPoint2f(0, 0));
    EXPECT_EQ(click(kCx, kCy), "No point selected by user!\n");
    EXPECT_EQ(app->startShape.size(), 4u);
    // The same press again is a double click.
    EXPECT_EQ(click(kCx, kCy), "");
    EXPECT_EQ(app->startShape.size(), 7u);
}

// The two key frames differ, so the split of the end frame can be told from a copy of the start
// frame's point.
TEST_F(MouseTest, DoubleClickOnTheCurveSplitsAtTheFirstSampleInReach) {
    const Shape start = {{0, -1}, {1, -1}, {1, 1}, {0, 1}};
    const Shape end = {{0, -2}, {2, -2}, {2, 2}, {0, 2}};
    app->startShape = start;
    app->endShape = end;
    const ofxPoint2f p(716, 362);
    // The press as an offset from the centre, here (76, 2) px.
    const ofxPoint2f rel = p - ofxPoint2f(kCx, kCy);

    // The lowest sample index within 3 px, found independently of the editor.
    int first = -1;
    // Samples the start curve at t = i/200 at zoom 100 and keeps the lowest index closer than 3
    // px.
    for (int i = 0; i < 200 && first < 0; ++i) {
        ofxPoint2f q;
        q = bezierPoint(start[0], start[1], start[2], start[3], i / 200.0f);
        if (rel.distance(q * 100.0f) < 3.0f) first = i;
    }
    // The first sample in reach must not be t = 0, so there is an earlier sample to check below.
    ASSERT_GT(first, 0);
    const float t = first / 200.0f;

    click(716, 362);
    clock.millis += 50;
    EXPECT_EQ(click(716, 362), "");
    // A split adds three points: 4 become 7 in both key frames.
    ASSERT_EQ(app->startShape.size(), 7u);
    ASSERT_EQ(app->endShape.size(), 7u);
    ofxPoint2f a;
    a = bezierPoint(start[0], start[1], start[2], start[3], t);
    // The new anchor, at index 3, is the start curve's point at that t.
    EXPECT_EQ(app->startShape[3], a);
    EXPECT_LT(rel.distance(app->startShape[3] * 100.0f), 3.0f);
    ofxPoint2f prev;
    prev = bezierPoint(start[0], start[1], start[2], start[3], (first - 1) / 200.0f);
    // The sample just before is out of reach, which confirms the split took the lowest index.
    EXPECT_GE(rel.distance(prev * 100.0f), 3.0f);
    // The other key frame is split at the same t, on its own curve.
    ofxPoint2f b;
    b = bezierPoint(end[0], end[1], end[2], end[3], t);
    EXPECT_EQ(app->endShape[3], b);
    // The outer anchors keep their values; the old last anchor now sits at index 6.
    EXPECT_EQ(app->startShape[0], start[0]);
    EXPECT_EQ(app->startShape[6], start[3]);

}

// Skipping segments whose zoomed control box is out of reach must never
// change what a double click does. The reference below samples every
// segment, exactly as the hit test is specified.
bool anySampleInReach(const ofxPoint2f* s, const ofxPoint2f& press, float zoom, float& t) {
    // Returns at the lowest index in reach, with t set to its value; t is left untouched on a
    // miss.
    for (int i = 0; i < 200; ++i) {
        ofxPoint2f q;
        q = bezierPoint(s[0], s[1], s[2], s[3], static_cast<float>(i) / 200.0f);
        q *= zoom;
        // Reach is strictly less than 3 px from the zoomed sample.
        if (press.distance(q) < 3.0f) {
            t = static_cast<float>(i) / 200.0f;
            return true;
        }
    }
    return false;
}

// Compares the bytes of x, y and z, so a NaN matches the same NaN, while 0 and -0 count as
// different.
bool sameBits(const Shape& a, const Shape& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::memcmp(&a[i].x, &b[i].x, sizeof(float)) != 0 || std::memcmp(&a[i].y, &b[i].y, sizeof(float)) != 0 ||
            std::memcmp(&a[i].z, &b[i].z, sizeof(float)) != 0)
            return false;
    }
    return true;
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// Random outlines of a few kinds, in shape units about `scale` across.
enum class OutlineKind { Wavy, Degenerate, NonFinite, Huge };

// Builds 1 + 3 * segments points: a start anchor within scale of the origin, then for each segment
// a handle near each end and the next anchor within 0.3 * scale of the last.
Shape randomOutline(std::mt19937& rng, int segments, float scale, OutlineKind kind) {
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    Shape s;
    ofxPoint2f at(u(rng) * scale, u(rng) * scale);
    s.push_back(at);
    for (int k = 0; k < segments; ++k) {
        ofxPoint2f next(at.x + u(rng) * scale * 0.3f, at.y + u(rng) * scale * 0.3f);
        ofxPoint2f h1(at.x + u(rng) * scale * 0.4f, at.y + u(rng) * scale * 0.4f);
        ofxPoint2f h2(next.x + u(rng) * scale * 0.4f, next.y + u(rng) * scale * 0.4f);
        // In Degenerate outlines every fourth segment, in turn, collapses to a point, becomes a
        // straight line, has both handles on its end, or stays as drawn.
        if (kind == OutlineKind::Degenerate) {
            switch (k % 4) {
                case 0: next = h1 = h2 = at; break;   // a point
                case 1: h1 = at; h2 = next; break;     // a straight line
                case 2: h1 = h2 = next; break;         // handles on the end
                default: break;
            }
        }
        s.push_back(h1);
        s.push_back(h2);
        s.push_back(next);
        at = next;
    }
    // NonFinite sets one coordinate of one random point to NaN, +inf or -inf.
    if (kind == OutlineKind::NonFinite) {
        const float bad[] = {kNaN, kInf, -kInf};
        const size_t i = std::uniform_int_distribution<size_t>(0, s.size() - 1)(rng);
        (rng() % 2 ? s[i].x : s[i].y) = bad[rng() % 3];
    }
    // Huge multiplies one random point by 1e30, flipping the sign of y; a coordinate of 2 becomes
    // 2e30.
    if (kind == OutlineKind::Huge) {
        const size_t i = std::uniform_int_distribution<size_t>(0, s.size() - 1)(rng);
        s[i].x *= 1e30f;
        s[i].y *= -1e30f;
    }
    return s;
}

TEST(SegmentReach, NoSegmentSaidOutOfReachHasASampleInReach) {
    // A fixed seed makes every round the same on each run.
    std::mt19937 rng(20100305);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // The zooms include zero, a negative zoom, a tiny one and the largest int.
    const float zooms[] = {0.0f, 1.0f, 20.0f, 100.0f, 125.0f, 400.0f, 472.0f, -100.0f, 1e-20f, 2147483647.0f};
    // Non-finite points are never skipped (below) and cost a slow scan each.
    const OutlineKind kinds[] = {OutlineKind::Wavy, OutlineKind::Degenerate, OutlineKind::Huge};
    int inReach = 0, skipped = 0, farSkipped = 0, far = 0;
    for (int round = 0; round < 2000; ++round) {
        const float zoom = zooms[round % 10];
        // The outline is about 300 px across once zoomed, so zoom 100 gives scale 3 and zoom 0
        // gives 1; every seventh round is 1000 times smaller.
        const float scale = (zoom == 0.0f ? 1.0f : 300.0f / std::fabs(zoom)) * (round % 7 == 0 ? 1e-3f : 1.0f);
        // One segment, four points; the kind changes every ten rounds, so each kind meets all ten
        // zooms.
        const Shape s = randomOutline(rng, 1, scale, kinds[(round / 10) % 3]);
        ofxPoint2f q;
        // A random point on the curve, in pixels, for the presses near the curve.
        q = bezierPoint(s[0], s[1], s[2], s[3], unit(rng));
        q *= zoom;
        // The box of the zoomed control points, for presses just outside it.
        float lo = std::min({s[0].x, s[1].x, s[2].x, s[3].x}) * zoom;
        float hi = std::max({s[0].x, s[1].x, s[2].x, s[3].x}) * zoom;
        // A negative zoom turns the box around, hence the swap.
        if (lo > hi) std::swap(lo, hi);
        const ofxPoint2f anchor = s[round % 2 ? 0 : 3] * zoom;
        // The presses sit on and just inside the 3 px radius, on an anchor, at the box's edges
        // plus or minus 3 px, anywhere in the window, and at the origin.
        std::vector<ofxPoint2f> presses = {
            {q.x + 4 * u(rng), q.y + 4 * u(rng)},                    // near the curve
            {q.x + 3.0f, q.y}, {q.x - 3.0f, q.y}, {q.x, q.y + 3.0f},  // at the radius
            {std::nextafter(q.x + 3.0f, 0.0f), q.y},
            anchor, {anchor.x + 2.9999f, anchor.y}, {anchor.x, anchor.y - 3.0f},
            {std::nextafter(anchor.x + 3.0f, -kInf), anchor.y}, {std::nextafter(anchor.x - 3.0f, kInf), anchor.y},
            {hi + 3.0f, q.y}, {std::nextafter(hi + 3.0f, -kInf), q.y}, {lo - 3.0f, q.y},
            {std::nextafter(lo - 3.0f, kInf), q.y},
            {640 * u(rng), 360 * u(rng)},  // anywhere in the window
            {0.0f, 0.0f},
        };
        for (size_t k = 0; k < presses.size(); ++k) {
            const ofxPoint2f& p = presses[k];
            float t = -1.0f, tRef = -1.0f;
            const bool hit = anySampleInReach(s.data(), p, zoom, tRef);
            // The editor's own scan agrees with the sampling above.
            EXPECT_EQ(firstSampleInReach(s.data(), p, zoom, t), hit) << round << " " << k;
            EXPECT_EQ(t, tRef) << round << " " << k;
            // The property under test: a segment with any sample in reach must never be reported
            // as skippable.
            const bool may = segmentMayBeInReach(s.data(), p, zoom);
            if (hit) {
                ++inReach;
                EXPECT_TRUE(may) << "round " << round << " press " << k << " zoom " << zoom << " at " << p.x << ","
                                 << p.y;
            }
            if (!may) ++skipped;
        }
        // Ten pixels beyond the box on one axis: a finite segment is always skipped.
        bool finite = true;
        for (const ofxPoint2f& c : s) finite = finite && std::isfinite(c.x) && std::isfinite(c.y);
        // The far check is limited to finite outlines under a nonzero zoom with a finite box
        // narrower than 1e6 px.
        if (finite && zoom != 0.0f && std::isfinite(lo) && std::isfinite(hi) && hi - lo < 1e6f) {
            ++far;
            // A press 10 px right of the box's right edge, at the curve point's height.
            if (!segmentMayBeInReach(s.data(), ofxPoint2f(hi + 10.0f, q.y), zoom)) ++farSkipped;
        }
    }
    // The table reaches both answers and the skip really happens.
    EXPECT_GT(inReach, 5000);
    EXPECT_GT(skipped, 1000);
    EXPECT_GT(far, 500);
    // Every one of those far presses is skipped.
    EXPECT_EQ(farSkipped, far);
}

TEST(SegmentReach, UnsureInputsAreNeverSkipped) {
    const Shape s = {{1, 1}, {2, 1}, {2, 2}, {1, 2}};
    const ofxPoint2f far(5000, 5000);
    // At zoom 100 the box spans 100 to 200 px, far from (5000,5000), so the segment is skipped.
    EXPECT_FALSE(segmentMayBeInReach(s.data(), far, 100.0f));
    EXPECT_TRUE(segmentMayBeInReach(s.data(), far, 0.0f));  // every sample at the centre
    // A NaN or infinity in any coordinate, in the zoom or in the press keeps the segment from
    // being skipped.
    for (float bad : {kNaN, kInf, -kInf}) {
        for (int i = 0; i < 4; ++i) {
            Shape b = s;
            b[i].x = bad;
            EXPECT_TRUE(segmentMayBeInReach(b.data(), far, 100.0f)) << bad << " x at " << i;
            b = s;
            b[i].y = bad;
            EXPECT_TRUE(segmentMayBeInReach(b.data(), far, 100.0f)) << bad << " y at " << i;
        }
        EXPECT_TRUE(segmentMayBeInReach(s.data(), far, bad)) << "zoom " << bad;
        EXPECT_TRUE(segmentMayBeInReach(s.data(), ofxPoint2f(bad, 0), 100.0f)) << "press " << bad;
    }
    // A box that overflows when zoomed.
    const Shape huge = {{1e37f, 0}, {1e37f, 0}, {1e37f, 0}, {1e37f, 0}};
    // At zoom 1 the box at 1e37 is far from the press and skipped; at zoom 400 it exceeds the
    // float maximum and becomes infinite, so it is kept.
    EXPECT_FALSE(segmentMayBeInReach(huge.data(), far, 1.0f));
    EXPECT_TRUE(segmentMayBeInReach(huge.data(), far, 400.0f));
}

// The editor's double click against the reference that samples every segment.
TEST_F(MouseTest, DoubleClickGivesTheSameKeyFramesAsSamplingEverySegment) {
    // A fixed seed makes the 400 rounds repeat on each run.
    std::mt19937 rng(1280720);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::uniform_int_distribution<int> jitter(-4, 4);
    const int zooms[] = {0, 1, 20, 100, 400};
    const OutlineKind kinds[] = {OutlineKind::Wavy, OutlineKind::Degenerate, OutlineKind::NonFinite, OutlineKind::Huge};
    int changed = 0, unchanged = 0;
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE(round);
        // The zoom cycles through five values, and the viewed key frame flips every five rounds.
        app->zoom = zooms[round % 5];
        app->viewingStart = (round / 5) % 2 == 0;
        const float scale = app->zoom == 0 ? 1.0f : 300.0f / static_cast<float>(app->zoom);
        // Each outline has 1 to 60 segments.
        const int segments = 1 + static_cast<int>(rng() % 60);
        const OutlineKind kind = kinds[(round / 10) % 4];
        const Shape start = randomOutline(rng, segments, scale, kind);
        // The end frame is always Wavy with the same segment count, so both frames have the same
        // size.
        Shape end = randomOutline(rng, segments, scale, OutlineKind::Wavy);
        setBothTo(start, end);
        // The frame the editor shows, which the press is aimed at.
        const Shape& viewed = app->currentShape();

        // Near the curve, on an anchor, or anywhere in the window (negative offsets included).
        int x = 0, y = 0;
        // The first anchor of a random segment.
        const int b = 3 * static_cast<int>(rng() % segments);
        ofxPoint2f q;
        switch (round % 3) {
            case 0: q = bezierPoint(viewed[b], viewed[b + 1], viewed[b + 2], viewed[b + 3], unit(rng)); break;
            case 1: q = viewed[b]; break;
            default: q = ofxPoint2f(6.4f * (unit(rng) - 0.5f), 3.6f * (unit(rng) - 0.5f)) * (200.0f / scale); break;
        }
        q *= static_cast<float>(app->zoom);
        // A non-finite or huge target falls back to a jittered press near the centre.
        if (std::isfinite(q.x) && std::isfinite(q.y) && std::fabs(q.x) < 1e6f && std::fabs(q.y) < 1e6f) {
            x = kCx + static_cast<int>(std::lround(q.x)) + (round % 3 == 0 ? jitter(rng) : 0);
            y = kCy + static_cast<int>(std::lround(q.y)) + (round % 3 == 0 ? jitter(rng) : 0);
        } else {
            x = kCx + jitter(rng);
            y = kCy + jitter(rng);
        }

        // The first click is a second from the previous round's, the second 50 ms after it, so
        // only the second is a double click.
        clock.millis += 1000;
        click(x, y);
        clock.millis += 50;
        click(x, y);
        const Shape gotStart = app->startShape, gotEnd = app->endShape;

        // Restores the outlines and replays the split by the reference on the viewed frame.
        setBothTo(start, end);
        const ofxPoint2f p = ofxPoint2f(static_cast<float>(x), static_cast<float>(y)) - ofxPoint2f(kCx, kCy);
        std::vector<ofxPoint2f>& s = app->currentShape();
        const int n = static_cast<int>(s.size());
        // n is the size before any split, so only the original segments are visited; each split
        // adds three points, so shift moves the later segments along by three per split.
        for (int b0 = 0, shift = 0; b0 < n - 3; b0 += 3) {
            float t = 0.0f;
            if (anySampleInReach(&s[b0 + shift], p, static_cast<float>(app->zoom), t)) {
                app->splitSegment(b0 + shift + 2, t);
                shift += 3;
            }
        }
        // Compared bit for bit, so outlines holding NaN can still match.
        EXPECT_TRUE(sameBits(gotStart, app->startShape)) << "start shape, click " << x << "," << y;
        EXPECT_TRUE(sameBits(gotEnd, app->endShape)) << "end shape, click " << x << "," << y;
        (gotStart.size() == start.size() ? unchanged : changed) += 1;
    }
    // Both outcomes occur in the table.
    EXPECT_GT(changed, 100);
    // Rounds that change the outline and rounds that leave it must both occur.
    EXPECT_GT(unchanged, 50);
}

// The second press of a double click selects nothing, so the drag that follows moves no point.
TEST_F(MouseTest, DragAfterDoubleClickMovesNothing) {
    click(715, 360);
    clock.millis += 10;
    press(715, 360);
    ASSERT_EQ(app->startShape.size(), 7u);
    EXPECT_EQ(app->selectedPoint, -1);
    const Shape after = app->startShape;
    window.mouseDrag(600, 200);
    EXPECT_EQ(app->startShape, after);
}

TEST_F(MouseTest, DoubleClickNextToASharedAnchorSplitsBothSegments) {
    // Segment 0 runs straight from (-1,0) to (0,0), segment 1 straight down to
    // (0,1), segment 2 far away at x = 3.
    const Shape s = {{-1, 0}, {-2 / 3.0f, 0}, {-1 / 3.0f, 0}, {0, 0}, {0, 1 / 3.0f}, {0, 2 / 3.0f}, {0, 1},
                     {3, 1}, {3, 0}, {3, -1}};
    setBoth(s);
    // Press at (1,1) px from the shared anchor: segment 0 is first in reach at
    // t = 197/200 (x = -1.5 px), segment 1 at t = 0, the anchor itself.
    click(kCx + 1, kCy + 1);
    clock.millis += 100;
    EXPECT_EQ(click(kCx + 1, kCy + 1), "");
    // Two segments are split, so 10 points become 16.
    ASSERT_EQ(app->startShape.size(), 16u);
    ASSERT_EQ(app->endShape.size(), 16u);
    ofxPoint2f a;
    a = bezierPoint(s[0], s[1], s[2], s[3], 197 / 200.0f);
    // Segment 0 is split at t = 197/200, its new anchor at index 3.
    EXPECT_EQ(app->startShape[3], a);
    // The zero-length piece at the shared anchor.
    for (int i = 6; i <= 9; ++i) EXPECT_EQ(app->startShape[i], ofxPoint2f(0, 0)) << i;
    // The remaining points shift along by six.
    EXPECT_EQ(app->startShape[10], s[4]);
    EXPECT_EQ(app->startShape[12], s[6]);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(app->startShape[12 + i], s[6 + i]) << i;
    // Both frames started equal and were split at the same t, so they stay equal.
    EXPECT_EQ(app->startShape, app->endShape);
}

TEST_F(MouseTest, AltClickDeletesAnAnchorOnlyWhileThereAreMoreThanFourPoints) {
    // Seven points: anchor 3 at (740,360), nothing else within reach.
    setBoth({{0, -1}, {0.5f, -1}, {1, -0.5f}, {1, 0}, {1, 0.5f}, {0.5f, 1}, {0, 1}});
    // With Alt, anchor 3 is deleted with its handles 2 and 4, leaving four points; the press
    // prints no selection and selects nothing.
    EXPECT_EQ(click(740, 360, kAlt), "No point selected by user!\n");
    EXPECT_EQ(app->startShape, (Shape{{0, -1}, {0.5f, -1}, {0.5f, 1}, {0, 1}}));
    EXPECT_EQ(app->endShape.size(), 4u);
    EXPECT_EQ(app->selectedPoint, -1);

    // Four points: anchor 0 is selected instead.
    clock.millis += 1000;
    // At four points the Alt press selects anchor 0 instead of deleting it.
    EXPECT_EQ(click(640, 260, kAlt), "User selected point 0\n");
    EXPECT_EQ(app->startShape.size(), 4u);

    // Without Alt an anchor of a longer key frame is selected, not deleted.
    setBoth({{0, -1}, {0.5f, -1}, {1, -0.5f}, {1, 0}, {1, 0.5f}, {0.5f, 1}, {0, 1}});
    clock.millis += 1000;
    EXPECT_EQ(click(740, 360), "User selected point 3\n");
    EXPECT_EQ(app->startShape.size(), 7u);
}

TEST_F(MouseTest, AltPressOnHandleThenAnchorKeepsTheHandleIndexSelected) {
    // Handle 2 and anchor 3 in reach of (740,360); so are the old points 5 and
    // 6, which move into indices 2 and 3 and are not examined again.
    setBoth({{0, -1}, {0.5f, -1}, {0.99f, 0}, {1, 0}, {1.5f, 0.5f}, {1.01f, 0}, {1, 0.01f}, {2, 1}, {1, 1}, {0, 1}});
    // Handle 2 is reported first; the later reach of anchor 3 deletes points 2 to 4, and the
    // selection stays at index 2, which now holds the old point 5.
    EXPECT_EQ(press(740, 360, kAlt), "User selected point 2\n");
    ASSERT_EQ(app->startShape.size(), 7u);
    EXPECT_EQ(app->endShape.size(), 7u);
    EXPECT_EQ(app->selectedPoint, 2);
    EXPECT_EQ(app->startShape[2], ofxPoint2f(1.01f, 0));  // was point 5
    EXPECT_EQ(app->startShape[3], ofxPoint2f(1, 0.01f));  // was point 6
}

// At zoom 100 with grid 10, offset (14,-15) snaps to (10,-20), giving (0.1,-0.2); halves such as
// 15 and -5 go away from zero, and 4 or -4 fall to 0.
TEST_F(MouseTest, GridSnapRoundsHalvesAwayFromZeroBeforeTheZoom) {
    app->snapToGrid = true;
    app->gridSize = 10;
    struct Case { int dx, dy; float x, y; };
    for (Case c : {Case{14, -15, 0.1f, -0.2f}, Case{15, 5, 0.2f, 0.1f}, Case{-15, -5, -0.2f, -0.1f},
                   Case{-14, 24, -0.1f, 0.2f}, Case{4, -4, 0, 0}}) {
        app->startShape = {{0, -1}, {1, -1}, {1, 1}, {0, 1}};
        clock.millis += 1000;
        press(740, 260);
        ASSERT_EQ(app->selectedPoint, 1);
        window.mouseDrag(kCx + c.dx, kCy + c.dy);
        window.mouseRelease(kCx + c.dx, kCy + c.dy);
        EXPECT_EQ(app->startShape[1], ofxPoint2f(c.x, c.y)) << c.dx << "," << c.dy;
    }
}

TEST_F(MouseTest, SetPointGivesBackTheStoredValue) {
    app->snapToGrid = true;
    app->gridSize = 10;
    app->zoom = 200;
    ofxPoint2f p(kCx + 26, kCy - 35);
    // Offset (26,-35) snaps to (30,-40) and over zoom 200 gives (0.15,-0.2), which setPoint writes
    // back into p as well.
    app->setPoint(1, p, true);
    EXPECT_EQ(p, ofxPoint2f(0.15f, -0.2f));
    EXPECT_EQ(app->startShape[1], p);
}

TEST_F(MouseTest, ZoomZeroStoresThePixelOffsetUndivided) {
    app->zoom = 0;
    // Axis snapping is turned off so the dragged anchor 3 keeps its x.
    app->snapFirstLast = false;
    // Every point now lies at the centre: the press reaches all four, point 3 stays selected.
    EXPECT_EQ(press(kCx + 2, kCy), "User selected point 0\nUser selected point 1\nUser selected point 2\n"
                                    "User selected point 3\n");
    window.mouseDrag(kCx + 30, kCy - 20);
    // At zoom 0 the pixel offset (30,-20) is stored as it is.
    EXPECT_EQ(app->startShape[3], ofxPoint2f(30, -20));
}

TEST_F(MouseTest, SnapFirstLastHoldsOnlyTheEndPointsOnTheAxis) {
    struct Case { bool snap; int px, py; int index; float x, y; };
    // The drag targets (0.6,-1.1) for anchor 0 and handle 1, and (0.6,1.2) for anchor 3; with
    // snapping on, only the anchors at either end keep x = 0.
    for (Case c : {Case{true, 640, 260, 0, 0, -1.1f}, Case{true, 640, 460, 3, 0, 1.2f},
                   Case{false, 640, 260, 0, 0.6f, -1.1f}, Case{true, 740, 260, 1, 0.6f, -1.1f}}) {
        app->startShape = {{0, -1}, {1, -1}, {1, 1}, {0, 1}};
        app->snapFirstLast = c.snap;
        clock.millis += 1000;
        press(c.px, c.py);
        ASSERT_EQ(app->selectedPoint, c.index);
        window.mouseDrag(kCx + 60, c.index == 3 ? kCy + 120 : kCy - 110);
        // A release anywhere ends the drag.
        window.mouseRelease(0, 0);
        EXPECT_EQ(app->startShape[c.index], ofxPoint2f(c.x, c.y)) << c.index << " snap " << c.snap;
    }
}

TEST_F(MouseTest, AnAnchorTakesItsHandlesAlongUnlessControlIsDown) {
    const Shape s = {{0, -1}, {0.5f, -1}, {1, -0.5f}, {1, 0}, {1, 0.5f}, {0.5f, 1}, {0, 1}};
    struct Case { int mods; bool follow; };
    // Control, alone or with other keys, leaves the handles in place; Shift with Alt and no
    // Control lets them follow.
    for (Case c : {Case{0, true}, Case{kCtrl, false}, Case{kCtrl | kShift | kAlt, false}, Case{kShift | kAlt, true}}) {
        setBoth(s);
        clock.millis += 1000;
        // Modifiers are set after the press and before the drag.
        press(740, 360);  // Alt at the press would delete this anchor
        ASSERT_EQ(app->selectedPoint, 3);
        ofLoop::setModifiers(c.mods);
        window.mouseDrag(760, 340);
        window.mouseRelease(760, 340);
        const Shape& r = app->startShape;
        // The drag target (760,340) at zoom 100 is (1.2,-0.2).
        const ofxPoint2f moved(1.2f, -0.2f);
        const ofxPoint2f d = moved - s[3];
        // Each expected handle is its original plus the anchor's move d.
        ofxPoint2f e2 = s[2], e4 = s[4];
        e2 += d;
        e4 += d;
        EXPECT_EQ(r[3], moved) << c.mods;
        EXPECT_EQ(r[2], c.follow ? e2 : s[2]) << c.mods;
        EXPECT_EQ(r[4], c.follow ? e4 : s[4]) << c.mods;
        for (int i : {0, 1, 5, 6}) EXPECT_EQ(r[i], s[i]) << c.mods << " point " << i;
    }
}

TEST_F(MouseTest, ControlPressedMidDragLeavesTheHandlesFromThenOn) {
    press(640, 460);  // anchor 3 with its handle 2 at (1, 1)
    window.mouseDrag(640, 470);
    // Anchor 3 moves to y 1.1 and its handle 2 follows by the same 0.1.
    EXPECT_EQ(app->startShape[2], ofxPoint2f(1, 1.1f));
    window.modifierKeys(kCtrl);
    window.mouseDrag(640, 490);
    EXPECT_EQ(app->startShape[3], ofxPoint2f(0, 1.3f));
    // With Control down the anchor moves to 1.3 and the handle stays at 1.1.
    EXPECT_EQ(app->startShape[2], ofxPoint2f(1, 1.1f));
    window.modifierKeys(0);
    window.mouseDrag(640, 500);
    EXPECT_EQ(app->startShape[3], ofxPoint2f(0, 1.4f));
    // With Control up again the handle follows from then on.
    EXPECT_NE(app->startShape[2], ofxPoint2f(1, 1.1f));
}

TEST_F(MouseTest, HandleMovesAloneAndFirstAnchorTakesOnlyItsOneHandle) {
    app->snapFirstLast = false;
    press(740, 260);
    window.mouseDrag(760, 280);
    // A dragged handle moves alone; no other point changes.
    EXPECT_EQ(app->startShape, (Shape{{0, -1}, {1.2f, -0.8f}, {1, 1}, {0, 1}}));
    window.mouseRelease(0, 0);
    clock.millis += 1000;
    press(640, 260);
    window.mouseDrag(650, 250);
    const ofxPoint2f a(0.1f, -1.1f);
    ofxPoint2f h(1.2f, -0.8f);
    // Anchor 0 moves to (0.1,-1.1) and takes only handle 1 along, by the same offset.
    h += a - ofxPoint2f(0, -1);
    EXPECT_EQ(app->startShape, (Shape{a, h, {1, 1}, {0, 1}}));
}

TEST_F(MouseTest, ShiftDragTranslatesTheKeyFrameShiftWithAltMovesOnePoint) {
    const Shape s = {{0, -1}, {1, -1}, {1, 1}, {0, 1}};
    // Modifier keys pressed after the drag began, one after the other.
    struct Case { int mods1, mods2; bool translate; };
    // Both modifiers are pressed after the drag began; Shift alone moves the whole frame, and
    // adding Alt moves only the dragged point.
    for (Case c : {Case{kShift, kShift, true}, Case{kShift, kShift | kAlt, false}}) {
        setBoth(s);
        clock.millis += 1000;
        press(740, 260);
        ASSERT_EQ(app->selectedPoint, 1);
        window.modifierKeys(c.mods1);
        window.modifierKeys(c.mods2);
        window.mouseDrag(760, 280);
        const Shape& r = app->startShape;
        EXPECT_EQ(r[1], ofxPoint2f(1.2f, -0.8f));
        if (c.translate) {
            // d is the old position minus the new one, so every other point is expected at its
            // original minus d.
            const ofxPoint2f d = s[1] - ofxPoint2f(1.2f, -0.8f);
            EXPECT_EQ(r, (Shape{s[0] - d, r[1], s[2] - d, s[3] - d}));
            EXPECT_NEAR(r[0].x, 0.2f, 1e-6f);
            EXPECT_NEAR(r[3].y, 1.2f, 1e-6f);
        } else {
            EXPECT_EQ(r, (Shape{{0, -1}, {1.2f, -0.8f}, {1, 1}, {0, 1}}));
        }
        // The end frame is never touched.
        EXPECT_EQ(app->endShape, s);
        window.modifierKeys(0);
        window.mouseRelease(0, 0);
    }
}

TEST_F(MouseTest, ShiftDragWithGridSnapSnapsOnlyTheDraggedPoint) {
    app->snapToGrid = true;
    app->gridSize = 10;
    app->snapFirstLast = false;
    app->startShape = {{0, -1}, {1.03f, -1}, {1, 1}, {0, 1}};
    // Handle 1 sits at (1.03,-1), that is (743,260), so the press reaches it.
    press(743, 260, kShift);
    ASSERT_EQ(app->selectedPoint, 1);
    window.mouseDrag(764, 276);  // pixel offset (124, -84) snaps to (120, -80)
    const Shape& r = app->startShape;
    EXPECT_EQ(r[1], ofxPoint2f(1.2f, -0.8f));
    // The others keep their offsets from the dragged point, off the grid.
    const ofxPoint2f d = ofxPoint2f(1.03f, -1) - ofxPoint2f(1.2f, -0.8f);
    EXPECT_EQ(r[0], ofxPoint2f(0, -1) - d);
    EXPECT_EQ(r[2], ofxPoint2f(1, 1) - d);
    EXPECT_EQ(r[3], ofxPoint2f(0, 1) - d);
    // x times 10 is not whole, so the others really stay off the grid.
    EXPECT_NE(r[0].x * 10.0f, std::round(r[0].x * 10.0f));
}

TEST_F(MouseTest, AltDragScalesAboutTheCentrePerAxis) {
    app->snapFirstLast = false;
    press(740, 460);  // handle 2 at (1, 1)
    window.modifierKeys(kAlt);
    // Handle 2 goes from (1,1) to (1.5,0.5), so every x is scaled by 1.5 and every y by 0.5 about
    // the centre.
    window.mouseDrag(790, 410);  // (1.5, 0.5): x by 1.5, y by 0.5
    EXPECT_EQ(app->startShape, (Shape{{0, -0.5f}, {1.5f, -0.5f}, {1.5f, 0.5f}, {0, 0.5f}}));
    window.mouseDrag(790, 460);  // y back by 2
    // The second drag scales from the current outline, taking y from 0.5 back to 1.
    EXPECT_EQ(app->startShape, (Shape{{0, -1}, {1.5f, -1}, {1.5f, 1}, {0, 1}}));
}

TEST_F(MouseTest, AltDraggingTheHeldFirstPointZeroesEveryX) {
    ASSERT_TRUE(app->snapFirstLast);
    press(640, 260);
    ASSERT_EQ(app->selectedPoint, 0);
    window.modifierKeys(kAlt);
    // The target (0.6,-1.2) is held at x = 0 for the first anchor, so the scale leaves every x at
    // 0 and y scaled by 1.2.
    window.mouseDrag(700, 240);
    const Shape& r = app->startShape;
    ASSERT_EQ(r.size(), 4u);
    for (const ofxPoint2f& p : r) EXPECT_EQ(p.x, 0.0f);
    EXPECT_EQ(r[0].y, -1.2f);
    EXPECT_EQ(r[1].y, -1.0f * 1.2f);
    EXPECT_EQ(r[3].y, 1.2f);
}

TEST_F(MouseTest, DragAfterTheKeyFrameShrankUnderTheSelectionDoesNothing) {
    setBoth({{0, -1}, {0.5f, -1}, {1, -0.5f}, {1, 0}, {1, 0.5f}, {0.5f, 1}, {0, 1}});
    press(640, 460);
    // Anchor 6 is the last point of the seven-point outline.
    ASSERT_EQ(app->selectedPoint, 6);
    // What loading a shorter record leaves.
    setBoth({{0, -1}, {1, -1}, {1, 1}, {0, 1}});
    window.mouseDrag(700, 300);
    // Index 6 no longer exists, so the drag changes nothing and the selection stays 6.
    EXPECT_EQ(app->startShape, (Shape{{0, -1}, {1, -1}, {1, 1}, {0, 1}}));
    EXPECT_EQ(app->selectedPoint, 6);
}

TEST_F(MouseTest, SwitchingTheViewMidDragMovesTheSameIndexInTheOtherKeyFrame) {
    app->showHelp = false;
    press(740, 260);
    window.mouseDrag(750, 260);
    EXPECT_EQ(app->startShape[1], ofxPoint2f(1.1f, -1));
    // The space key switches the view to the end key frame.
    window.keyPress(' ');
    window.keyRelease(' ');
    ASSERT_FALSE(app->viewingStart);
    window.mouseDrag(760, 250);
    EXPECT_EQ(app->startShape[1], ofxPoint2f(1.1f, -1));
    // The drag now sets point 1 of the end frame to the mouse position, (1.2,-1.1), and leaves the
    // start frame as it was.
    EXPECT_EQ(app->endShape[1], ofxPoint2f(1.2f, -1.1f));
}

TEST_F(MouseTest, EditingWorksWhileTheHelpScreenIsUp) {
    ASSERT_TRUE(app->showHelp);
    press(740, 260);
    window.mouseDrag(760, 260);
    // With the help screen showing, a drag still moves handle 1 and the help stays up.
    EXPECT_EQ(app->startShape[1], ofxPoint2f(1.2f, -1));
    EXPECT_TRUE(app->showHelp);
}

}  // namespace
