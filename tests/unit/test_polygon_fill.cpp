// Filled shapes: the pixels a recorded fill lights, compared pixel for pixel
// with a brute-force odd-rule reference, from small worked cases to dense
// outlines of 1,000 segments; and the one-pixel ring of outlined rectangles.

#include "ofGraphics.h"
#include "ofPolygonFill.h"
#include "pixel_reference.h"
#include "testApp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

PixelMap filled(const std::vector<ofVertex2>& v, float tx = 0, float ty = 0, int w = 64, int h = 64) {
    std::vector<ofPixelRect> rects;
    ofFillPixels(v, tx, ty, w, h, rects);
    return paint(rects, w, h);
}

std::vector<ofVertex2> regularPolygon(int corners, double cx, double cy, double r, int step = 1) {
    std::vector<ofVertex2> v;
    for (int k = 0; k < corners; ++k) {
        const double a = -M_PI / 2 + 2 * M_PI * k * step / corners;
        v.push_back({static_cast<float>(cx + r * std::cos(a)), static_cast<float>(cy + r * std::sin(a))});
    }
    return v;
}

TEST(PolygonFill, FillsWhatTheOddRuleEncloses) {
    struct Case {
        const char* what;
        std::vector<ofVertex2> v;
    };
    const Case cases[] = {
        {"a 22-gon", regularPolygon(22, 30.2, 31.1, 17.3)},
        {"a triangle", {{3.2f, 60.1f}, {33.7f, 2.4f}, {61.9f, 47.3f}}},
        {"a pentagram: the centre is enclosed twice", regularPolygon(5, 32.1, 32.3, 29.7, 2)},
        {"a square traced twice: nothing is enclosed once", {{2.1f, 2.1f}, {20.1f, 2.1f}, {20.1f, 20.1f}, {2.1f, 20.1f},
                                                             {2.1f, 2.1f}, {20.1f, 2.1f}, {20.1f, 20.1f}, {2.1f, 20.1f}}},
        {"two squares in one loop: the overlap stays empty", {{0.2f, 0.2f}, {20.2f, 0.2f}, {20.2f, 20.2f}, {0.2f, 20.2f},
                                                               {0.2f, 0.2f}, {10.2f, 10.7f}, {30.2f, 10.7f},
                                                               {30.2f, 30.7f}, {10.2f, 30.7f}, {10.2f, 10.7f}}},
        {"a bow tie", {{4, 4}, {60, 60}, {60, 4}, {4, 60}}},
        {"reaching past every window edge", regularPolygon(7, 32, 32, 50)},
    };
    for (const Case& c : cases) {
        const PixelMap want = oddRuleReference(c.v, 0, 0, 64, 64), got = filled(c.v);
        EXPECT_EQ(got, want) << c.what << ": " << pixelDifference(want, got);
    }
    const PixelMap star = filled(regularPolygon(5, 32.1, 32.3, 29.7, 2));
    EXPECT_EQ(star.at(32, 32), 0) << "enclosed twice";
    EXPECT_EQ(star.at(32, 5), 1) << "a point of the star";
    EXPECT_EQ(filled(cases[3].v), PixelMap(filled({}))) << "traced twice";
}

// Centres lie at k + 1/8: a centre on a left or top edge is in, one on a
// right or bottom edge is out, whichever way round the loop runs.
TEST(PolygonFill, CentresOnAnEdgeCountForTheLeftAndTopEdges) {
    for (bool reversed : {false, true}) {
        std::vector<ofVertex2> v = {{2.125f, 1.125f}, {5.125f, 1.125f}, {5.125f, 3.125f}, {2.125f, 3.125f}};
        if (reversed) v = {v[3], v[2], v[1], v[0]};
        std::vector<ofPixelRect> rects;
        ofFillPixels(v, 0, 0, 16, 16, rects);
        EXPECT_EQ(rects, (std::vector<ofPixelRect>{{2, 1, 5, 3}})) << reversed;
    }
    // Whole coordinates: the 660 x 300 help box lights 660 x 300 pixels.
    std::vector<ofPixelRect> box;
    ofFillPixels({{0, 0}, {660, 0}, {660, 300}, {0, 300}}, 310, 210, 1280, 720, box);
    EXPECT_EQ(box, (std::vector<ofPixelRect>{{310, 210, 970, 510}}));
}

TEST(PolygonFill, DegenerateInputFillsNothingAndDoesNotFail) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const PixelMap none = filled({});
    EXPECT_EQ(std::count(none.lit.begin(), none.lit.end(), 0), 64 * 64);
    EXPECT_EQ(filled({{1, 1}, {9, 9}}), none);
    EXPECT_EQ(filled({{5, 5}, {5, 5}, {5, 5}, {5, 5}}), none) << "zoom 0 puts every point at one place";
    // A vertex that is not finite is left out: the rest still fills.
    const std::vector<ofVertex2> square = {{9, 1}, {9, 9}, {1, 9}};
    for (float bad : {nan, inf, -inf}) {
        const PixelMap got = filled({{bad, 1}, {9, 1}, {9, 9}, {1, 9}});
        EXPECT_EQ(got, oddRuleReference(square, 0, 0, 64, 64)) << bad;
    }
    EXPECT_EQ(filled({{1, 1}, {9, 1}, {9, 9}, {1, 9}}, 0, 0, 0, 0).lit.size(), 0u);
    // Coordinates far past the window are clipped, not overflowed.
    EXPECT_EQ(filled({{-3e38f, -3e38f}, {3e38f, -3e38f}, {3e38f, 3e38f}, {-3e38f, 3e38f}}).lit,
              std::vector<unsigned char>(64 * 64, 1));
}

// The outline recorded as the editor draws it (mirrored, 20 samples per
// cubic, each cubic's first sample repeating the vertex before it), and the
// recorded fill compared with the reference. Unfilled, it is the same
// vertices as a line, with no pixels.
const ofPrimitive& recordMirrored(const std::vector<ofVertex2>& p, float tx, float ty, bool fill = true) {
    std::vector<ofxPoint2f> half;
    for (const ofVertex2& q : p) half.push_back(ofxPoint2f(q.x, q.y));
    ofBeginFrameRecording(1280, 720);
    ofSetColor(255, 255, 255);
    ofPushMatrix();
    ofTranslate(tx, ty);
    drawMirroredOutline(half, fill);
    ofPopMatrix();
    return ofGetFrameDrawList().primitives.back();
}

// Unlit pixels between the first and last lit one of rows 100 to 619.
long holesInRows(const PixelMap& m) {
    long holes = 0;
    for (int y = 100; y < 620; ++y) {
        int first = -1, last = -1;
        for (int x = 0; x < m.width; ++x)
            if (m.at(x, y)) last = x, first = first < 0 ? x : first;
        for (int x = first + 1; x < last; ++x) holes += !m.at(x, y);
    }
    return holes;
}

TEST(PolygonFill, DenseOutlinesMatchTheOddRuleAtEveryPixelCentre) {
    struct Case {
        const char* what;
        std::vector<ofVertex2> keyFrame;
        float tx, ty;
        long atLeast;  // pixels lit, so that an empty fill cannot pass
        bool enclosesTwice;  // regions inside the figure left unlit
    };
    const Case cases[] = {
        {"circle of 1,000 segments", denseCircle(), 640, 360, 280000, false},
        {"wavy concave outline", denseWavy(), 640, 360, 160000, false},
        {"self-crossing curls", denseCurls(), 640, 360, 100000, true},
        {"circle off a whole pixel", denseCircle(), 640.3f, 359.8f, 280000, false},
        {"wavy, partly out of the window", denseWavy(), 1100, 150, 40000, false},
    };
    for (const Case& c : cases) {
        const ofPrimitive& p = recordMirrored(c.keyFrame, c.tx, c.ty);
        ASSERT_EQ(p.kind, ofPrimitiveKind::Polygon);
        ASSERT_EQ(p.vertices.size(), 40002u);
        const PixelMap want = oddRuleReference(p.vertices, c.tx, c.ty, 1280, 720);
        const PixelMap got = paint(p.pixels, 1280, 720);
        EXPECT_EQ(got, want) << c.what << ": " << pixelDifference(want, got);
        EXPECT_GE(std::count(got.lit.begin(), got.lit.end(), 1), c.atLeast) << c.what;
        // Curls cross themselves: some pixels inside the figure's hull are enclosed twice.
        if (c.enclosesTwice) {
            EXPECT_GT(holesInRows(got), 1000) << "the curls enclose regions twice";
        }
        const std::vector<ofVertex2> filledVertices = p.vertices;
        const ofPrimitive& line = recordMirrored(c.keyFrame, c.tx, c.ty, false);
        EXPECT_EQ(line.kind, ofPrimitiveKind::LineStrip) << c.what;
        EXPECT_TRUE(line.vertices == filledVertices) << c.what << ": unfilled, the same vertices";
        EXPECT_TRUE(line.pixels.empty()) << c.what;
    }
}

// Rows with the same runs merge: an axis-aligned rectangle is one rectangle of pixels.
TEST(PolygonFill, RowsWithTheSameRunsMergeIntoRectangles) {
    std::vector<ofPixelRect> rects;
    ofFillPixels({{3.5f, 3.5f}, {10.5f, 3.5f}, {10.5f, 10.5f}, {3.5f, 10.5f}}, 0, 0, 64, 64, rects);
    EXPECT_EQ(rects, (std::vector<ofPixelRect>{{4, 4, 11, 11}}));
    // Two side by side, the right one taller.
    ofFillPixels({{1, 1}, {5, 1}, {5, 3}, {9, 3}, {9, 1}, {13, 1}, {13, 8}, {1, 8}}, 0, 0, 64, 64, rects);
    EXPECT_EQ(rects, (std::vector<ofPixelRect>{{1, 1, 5, 3}, {9, 1, 13, 3}, {1, 3, 13, 8}}));
}

struct RingCase {
    float x, y;  // the anchor, in window coordinates
    int px, py;  // the pixel it lies in
};

TEST(PolygonFill, AnOutlinedSevenBySevenSquareIsTheRingAboutTheAnchorsPixel) {
    // The anchor lies in pixel floor(c + 3/8) along each axis.
    const RingCase cases[] = {
        {640, 260, 640, 260},   {640.25f, 259.5f, 640, 259}, {640.6f, 260.7f, 640, 261},
        {639.9f, 260.1f, 640, 260}, {112.5f, 37.37f, 112, 37}, {-0.2f, 3, 0, 3},
        {1, 1, 1, 1},           {1279, 719, 1279, 719},      {641.62f, 300.0f, 641, 300},
    };
    for (const RingCase& c : cases) {
        std::vector<ofPixelRect> rects;
        // As the editor draws it: centre mode, translated to the window centre.
        ofRectRingPixels(c.x - 640 - 3.5f, c.y - 360 - 3.5f, c.x - 640 + 3.5f, c.y - 360 + 3.5f, 640, 360, 1280, 720,
                         rects);
        const PixelMap want = ringAbout(c.px, c.py, 1280, 720), got = paint(rects, 1280, 720);
        EXPECT_EQ(got, want) << c.x << ", " << c.y << ": " << pixelDifference(want, got);
    }
}

TEST(PolygonFill, AnOutlinedRectangleIsTheBorderOfItsFill) {
    struct Case {
        float x0, y0, x1, y1;
    };
    const Case cases[] = {
        {310, 210, 970, 510},   // the help box: 660 x 300 pixels, frame included
        {10.4f, 5.5f, 11.4f, 30.5f},  // one pixel wide: a single column
        {4, 4, 6, 5},               // 2 x 1
        {-20, -20, 30, 40},         // past the window's corner: only the sides inside
        {1200, 700, 1300, 800},
    };
    for (const Case& c : cases) {
        std::vector<ofPixelRect> fill, ring;
        ofFillPixels({{c.x0, c.y0}, {c.x1, c.y0}, {c.x1, c.y1}, {c.x0, c.y1}}, 0, 0, 1280, 720, fill);
        ofRectRingPixels(c.x0, c.y0, c.x1, c.y1, 0, 0, 1280, 720, ring);
        // The block the fill would light without the window's clipping.
        std::vector<ofPixelRect> block;
        ofFillPixels({{c.x0, c.y0}, {c.x1, c.y0}, {c.x1, c.y1}, {c.x0, c.y1}}, 100, 100, 1480, 920, block);
        ASSERT_EQ(block.size(), 1u);
        const ofPixelRect b{block[0].x0 - 100, block[0].y0 - 100, block[0].x1 - 100, block[0].y1 - 100};
        PixelMap want{1280, 720, std::vector<unsigned char>(1280 * 720, 0)};
        for (int y = std::max(b.y0, 0); y < std::min(b.y1, 720); ++y)
            for (int x = std::max(b.x0, 0); x < std::min(b.x1, 1280); ++x)
                want.lit[static_cast<size_t>(y) * 1280 + x] = x == b.x0 || x == b.x1 - 1 || y == b.y0 || y == b.y1 - 1;
        const PixelMap got = paint(ring, 1280, 720);
        EXPECT_EQ(got, want) << c.x0 << "," << c.y0 << " " << pixelDifference(want, got);
    }
    std::vector<ofPixelRect> ring;
    ofRectRingPixels(310, 210, 970, 510, 0, 0, 1280, 720, ring);
    const PixelMap help = paint(ring, 1280, 720);
    EXPECT_EQ(help.at(310, 210), 1);
    EXPECT_EQ(help.at(969, 509), 1);
    EXPECT_EQ(help.at(970, 300), 0);
    ofRectRingPixels(5, 5, 5, 9, 0, 0, 64, 64, ring);
    EXPECT_TRUE(ring.empty()) << "no width, no block";
}

}  // namespace
