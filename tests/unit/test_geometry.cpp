// Key frame geometry: blends, de Casteljau points, splitting a segment,
// deleting an anchor, scaling the viewed key frame and printing a list.

#include "headless_fixture.h"
#include "support/stdout_capture.h"
#include "testApp.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Shape = std::vector<ofxPoint2f>;

// Compares representations, so it is stricter than ==: -0.0f and 0.0f differ here, and identical
// NaN bits count as equal.
bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// ASSERT_EQ returns from this helper on a size mismatch, so the loop never indexes past the
// shorter vector. Every z must be exactly 0.
void expectShape(const Shape& got, const Shape& want, const char* what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].x, want[i].x) << what << " point " << i;
        EXPECT_EQ(got[i].y, want[i].y) << what << " point " << i;
        EXPECT_EQ(got[i].z, 0.0f) << what << " point " << i;
    }
}

// One cubic segment: anchors at 0 and 3, controls at 1 and 2. The first test checks that setup
// produces this shape.
const Shape kStartUp = {{0, -1}, {1, -1}, {1, 1}, {0, 1}};
// kStartUp split at t = 0.5. Controls are midpoints, for example 0.5 from (0, -1) to (1, -1). The
// new anchor is (0 + 3 + 3 + 0) / 8 = 0.75 in x and (-1 - 3 + 3 + 1) / 8 = 0 in y.
const Shape kSplitHalf = {{0, -1}, {0.5f, -1}, {0.75f, -0.5f}, {0.75f, 0}, {0.75f, 0.5f}, {0.5f, 1}, {0, 1}};

// Each test gets a new testApp started through HeadlessTest::start after the base SetUp.
class GeometryTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        app = start(new testApp);
    }
    testApp* app = nullptr;
};

TEST_F(GeometryTest, BlendsWithZeroReturnTheFirstPointExactly) {
    const ofxPoint2f a(0.1f, -3.3e-7f), b(-7.25f, 1e6f);
    // z is preset to 5 to show that lerpPoint writes only x and y.
    ofPoint out(9, 9, 5);
    lerpPoint(out, a, b, 0.0f);
    EXPECT_TRUE(sameBits(out.x, a.x) && sameBits(out.y, a.y));
    EXPECT_EQ(out.z, 5.0f);  // z of the target is left alone

    // At t = 0, the cubic blend must give the first point bit for bit, with z set to 0.
    const ofPoint r = bezierPoint(a, b, ofxPoint2f(3, 4), ofxPoint2f(-1, 2), 0.0f);
    EXPECT_TRUE(sameBits(r.x, a.x) && sameBits(r.y, a.y));
    EXPECT_EQ(r.z, 0.0f);
}

TEST_F(GeometryTest, LerpRoundsOncePerComponent) {
    // Here rounding the difference, the product and the sum to float one by
    // one ends a bit away from the once-rounded blend.
    struct Case { float a, b, t; };
    // The argument pairs are swapped, so x blends a toward b and y blends b toward a.
    for (Case c : {Case{0.1f, 1.1f, 0.37f}, Case{0.1f, 3.3f, 0.1f}, Case{1.0f, 0.7f, 0.1f}}) {
        ofPoint out;
        lerpPoint(out, ofxPoint2f(c.a, c.b), ofxPoint2f(c.b, c.a), c.t);
        // The reference blend is computed in long double and rounded to float once at the end.
        const float onceX = static_cast<float>(c.a + static_cast<long double>(c.t) * (static_cast<long double>(c.b) - c.a));
        const float onceY = static_cast<float>(c.b + static_cast<long double>(c.t) * (static_cast<long double>(c.a) - c.b));
        // volatile forces each intermediate to be stored as a float, so the difference, the
        // product and the sum are each rounded separately instead of being fused or held at higher
        // precision.
        volatile float d = c.b - c.a;
        volatile float prod = c.t * d;
        volatile float stepped = c.a + prod;
        // Stops the case if the one-step and stepped results agree, since such a case could not
        // tell the two apart.
        ASSERT_NE(static_cast<float>(stepped), onceX) << "case must tell the two apart";
        EXPECT_EQ(out.x, onceX) << c.a << " " << c.b << " " << c.t;
        EXPECT_EQ(out.y, onceY) << c.a << " " << c.b << " " << c.t;
    }
}

TEST_F(GeometryTest, BezierPointOnTheStartUpOutline) {
    expectShape(app->startShape, kStartUp, "start shape after setup");
    struct Case { float t, x, y; };
    // Worked example for t = 0.25: x = 3 * 0.5625 * 0.25 + 3 * 0.75 * 0.0625 = 0.5625, and y =
    // -0.421875 - 0.421875 + 0.140625 + 0.015625 = -0.6875.
    for (Case c : {Case{0.5f, 0.75f, 0.0f}, Case{0.25f, 0.5625f, -0.6875f}, Case{1.0f, 0.0f, 1.0f}}) {
        const Shape& s = app->startShape;
        const ofPoint r = bezierPoint(s[0], s[1], s[2], s[3], c.t);
        EXPECT_EQ(r.x, c.x) << "t = " << c.t;
        EXPECT_EQ(r.y, c.y) << "t = " << c.t;
        EXPECT_EQ(r.z, 0.0f);
    }
}

// Index 2 is the second control of the segment whose anchors are 0 and 3. Splitting there puts the
// new anchor at index 3 in both key frames and leaves the selection unchanged.
TEST_F(GeometryTest, SplitAtHalfGivesSevenPointsWithTheBezierPointAsNewAnchor) {
    app->selectedPoint = 2;
    const Shape& s = app->startShape;
    const ofPoint mid = bezierPoint(s[0], s[1], s[2], s[3], 0.5f);
    app->splitSegment(2, 0.5f);
    expectShape(app->startShape, kSplitHalf, "start shape");
    expectShape(app->endShape, kSplitHalf, "end shape");
    EXPECT_TRUE(sameBits(app->startShape[3].x, mid.x) && sameBits(app->startShape[3].y, mid.y));
    EXPECT_EQ(app->selectedPoint, 2);
}

TEST_F(GeometryTest, SplitAnchorIsBitEqualToTheSampleInEachKeyFrame) {
    // Awkward coordinates and the hit test's own parameters j / 200.
    const Shape start = {{0.1f, -0.3f}, {1.7f, -2.9f}, {3.3f, 0.7f}, {0.2f, 1.1f}, {-0.6f, 1.9f}, {0.4f, 2.3f}, {0.0f, 3.0f}};
    Shape end = start;
    // The end shape is a stretched and shifted copy, so the anchors of the two key frames differ.
    for (ofxPoint2f& p : end) p = ofxPoint2f(p.x * 1.37f + 0.01f, p.y - 0.77f);
    for (int j : {1, 37, 99, 150, 199}) {
        for (int seg : {0, 1}) {
            // splitSegment changes both shapes, so each run starts again from the unsplit copies.
            app->startShape = start;
            app->endShape = end;
            const float t = static_cast<float>(j / 200.0);
            // For segment seg the second control is at 3 * seg + 2, its anchors are at index - 2
            // and index + 1, and the new anchor lands at index + 1.
            const int index = 3 * seg + 2;
            const ofPoint ws = bezierPoint(start[index - 2], start[index - 1], start[index], start[index + 1], t);
            const ofPoint we = bezierPoint(end[index - 2], end[index - 1], end[index], end[index + 1], t);
            app->splitSegment(index, t);
            // Each split adds two controls and one anchor, three points in all.
            ASSERT_EQ(app->startShape.size(), start.size() + 3);
            ASSERT_EQ(app->endShape.size(), end.size() + 3);
            EXPECT_TRUE(sameBits(app->startShape[index + 1].x, ws.x) && sameBits(app->startShape[index + 1].y, ws.y))
                << "j " << j << " segment " << seg;
            EXPECT_TRUE(sameBits(app->endShape[index + 1].x, we.x) && sameBits(app->endShape[index + 1].y, we.y))
                << "j " << j << " segment " << seg;
            // The outer anchors stay; everything after the segment moves up by 3.
            EXPECT_EQ(app->startShape[index - 2], start[index - 2]);
            // Old points from index + 1 onward now sit three places later.
            for (size_t k = index + 1; k < start.size(); ++k) EXPECT_EQ(app->startShape[k + 3], start[k]);
            for (size_t k = index + 1; k < end.size(); ++k) EXPECT_EQ(app->endShape[k + 3], end[k]);
        }
    }
}

// At t = 0 the left half collapses onto the first anchor, giving four copies of (0, -1). The right
// half keeps the original controls and end anchor.
TEST_F(GeometryTest, SplitAtZeroPutsAZeroLengthSegmentInFront) {
    app->splitSegment(2, 0.0f);
    const ofxPoint2f p0(0, -1);
    const Shape want = {p0, p0, p0, p0, {1, -1}, {1, 1}, {0, 1}};
    expectShape(app->startShape, want, "start shape");
    expectShape(app->endShape, want, "end shape");
}

// With anchors at 0, 3 and 6, deleting inner anchor 3 removes indices 2 to 4. Deleting end anchor
// 0 removes indices 0 and 1. Deleting end anchor 6 removes indices 5 and 6. Both key frames change
// whichever is viewed, and the selection stays at 4.
TEST_F(GeometryTest, DeleteAnchorResults) {
    struct Case { int i; Shape want; };
    const Case cases[] = {
        {3, {{0, -1}, {0.5f, -1}, {0.5f, 1}, {0, 1}}},
        {0, {{0.75f, -0.5f}, {0.75f, 0}, {0.75f, 0.5f}, {0.5f, 1}, {0, 1}}},
        {6, {{0, -1}, {0.5f, -1}, {0.75f, -0.5f}, {0.75f, 0}, {0.75f, 0.5f}}},
    };
    for (const Case& c : cases) {
        for (bool viewingStart : {true, false}) {
            app->startShape = kSplitHalf;
            app->endShape = kSplitHalf;
            app->viewingStart = viewingStart;
            app->selectedPoint = 4;
            app->deleteAnchor(c.i);
            const std::string what = "deleteAnchor(" + std::to_string(c.i) + ")";
            expectShape(app->startShape, c.want, (what + " start").c_str());
            expectShape(app->endShape, c.want, (what + " end").c_str());
            EXPECT_EQ(app->selectedPoint, 4);
        }
    }
}

// Only indices 0, 1, 5 and 6 survive (10, 11, 15, 16), the same range taken from kSplitHalf,
// although the end shape is the one being viewed.
TEST_F(GeometryTest, DeleteAnchorTakesTheRangeFromTheStartShape) {
    // Distinct end points show that the same index range leaves both.
    app->startShape = kSplitHalf;
    app->endShape.clear();
    for (int k = 0; k < 7; ++k) app->endShape.push_back(ofxPoint2f(10.0f + k, 0));
    app->viewingStart = false;
    app->deleteAnchor(3);
    expectShape(app->endShape, Shape{{10, 0}, {11, 0}, {15, 0}, {16, 0}}, "end shape");
}

TEST_F(GeometryTest, OperationsOutsideTheirPreconditionsDoNothing) {
    app->startShape = kSplitHalf;
    app->endShape = kSplitHalf;
    // On a 7-point shape only 2 and 5 name a second control, and none of these indices is either.
    for (int index : {-1, 0, 1, 6, 7, 100}) app->splitSegment(index, 0.5f);
    // A 7-point shape has indices 0 to 6, so each of these falls outside them.
    for (int i : {-1, 7, 100}) app->deleteAnchor(i);
    expectShape(app->startShape, kSplitHalf, "start shape");
    expectShape(app->endShape, kSplitHalf, "end shape");
}

// scaleShape multiplies the viewed shape's coordinates about the origin. A factor of 1 leaves
// every point unchanged, a factor of 0 sends each to (0, 0), and the other key frame is never
// touched.
TEST_F(GeometryTest, ScaleShapeActsOnTheViewedKeyFrameOnly) {
    for (bool viewingStart : {true, false}) {
        app->startShape = kSplitHalf;
        app->endShape = kSplitHalf;
        app->viewingStart = viewingStart;
        app->scaleShape(1.0f);
        expectShape(app->currentShape(), kSplitHalf, "scaled by 1");
        app->scaleShape(0.0f);
        expectShape(app->currentShape(), Shape(7, ofxPoint2f(0, 0)), "scaled by 0");
        expectShape(viewingStart ? app->endShape : app->startShape, kSplitHalf, "other key frame");
    }
    app->startShape = kStartUp;
    app->viewingStart = true;
    app->scaleShape(2.5f);
    // For example, (1, -1) times 2.5 is (2.5, -2.5).
    expectShape(app->startShape, Shape{{0, -2.5f}, {2.5f, -2.5f}, {2.5f, 2.5f}, {0, 2.5f}}, "scaled by 2.5");
}

std::string printed(testApp* app, const Shape& points) {
    // Returns whatever printPoints writes to standard output during the call.
    return stdoutOf([&] { app->printPoints(points); });
}

TEST_F(GeometryTest, PrintPointsWritesTheCountThenOneLinePerPoint) {
    EXPECT_EQ(printed(app, Shape{}), "0 points in vector:\n");
    EXPECT_EQ(printed(app, Shape(kSplitHalf.begin(), kSplitHalf.begin() + 4)),
              "4 points in vector:\n"
              "[0].x = 0.000000, [0].y = -1.000000\n"
              "[1].x = 0.500000, [1].y = -1.000000\n"
              "[2].x = 0.750000, [2].y = -0.500000\n"
              "[3].x = 0.750000, [3].y = 0.000000\n");
    // 1234.5678f is stored as the nearest float, which prints with six decimals as 1234.567749.
    // -1e-7 rounds to zero at six decimals but keeps its minus sign.
    EXPECT_EQ(printed(app, Shape{{1234.5678f, -1e-7f}}), "1 points in vector:\n[0].x = 1234.567749, [0].y = -0.000000\n");
}

}  // namespace
