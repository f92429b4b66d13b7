// The odd-rule fill behind filled shapes, checked pixel by pixel.

#include "ofFillSpans.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <utility>
#include <vector>

namespace {

using Pixels = std::set<std::pair<int, int>>;  // (x, y)

// Runs the filler on v shifted by (dx, dy) in a w by h window and expands each span, which covers
// x0 up to but not including x1 on row y, into single pixels. Spans must be non-empty, and a pixel
// that two spans both cover fails the test rather than being merged quietly by the set.
Pixels filled(const std::vector<ofVertex2>& v, double dx = 0, double dy = 0, int w = 64, int h = 64) {
    ofSpanFiller filler;
    Pixels out;
    for (const ofFillSpan& s : filler.fill(v, dx, dy, w, h)) {
        EXPECT_LT(s.x0, s.x1);
        for (int x = s.x0; x < s.x1; ++x) EXPECT_TRUE(out.insert({x, s.y}).second) << "pixel filled twice";
    }
    return out;
}

// Ray casting at the pixel centre, the odd rule written out directly.
bool insideOdd(const std::vector<ofVertex2>& v, double px, double py) {
    bool in = false;
    // j trails i by one and starts at the last vertex, so every edge is visited once, including
    // the closing edge from the last vertex back to the first. For an empty v the condition fails
    // at once, so no vertex is read.
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        const double yi = v[i].y, yj = v[j].y;
        // An edge counts only when its ends lie on opposite sides of the row, with a vertex
        // exactly on the row counted as below it. Horizontal edges therefore never count, a vertex
        // on the row is not counted twice, and yj - yi on the next line is never zero.
        if ((yi <= py) != (yj <= py)) {
            // The x at which this edge crosses the row through py.
            const double x = v[i].x + (py - yi) * (v[j].x - v[i].x) / (yj - yi);
            // Each crossing to the right of the centre flips the state, so an odd count of
            // crossings means inside.
            if (px < x) in = !in;
        }
    }
    return in;
}

// Each case gives the expected pixels as a half-open box that is expanded below.
TEST(FillSpans, RectangleCoversExactlyItsPixels) {
    struct Case {
        const char* what;
        std::vector<ofVertex2> v;
        double shift;
        int x0, y0, x1, y1;  // filled pixels x0..x1-1, y0..y1-1
    };
    // Worked example for the 3/8 shift: edges at 2 and 10 move to 2.375 and 10.375, and centres
    // 2.5 to 9.5 still fall inside, so the same columns fill. The anchor square 16.5..23.5 moves
    // to 16.875..23.875, so centre 16.5 drops out, 23.5 comes in, and columns 17 to 23 fill.
    const Case cases[] = {
        {"whole coordinates", {{2, 3}, {10, 3}, {10, 7}, {2, 7}}, 0.0, 2, 3, 10, 7},
        {"the backend's 3/8 shift keeps whole edges", {{2, 3}, {10, 3}, {10, 7}, {2, 7}}, 0.375, 2, 3, 10, 7},
        {"anchor square 7 x 7 about (20, 20)", {{16.5f, 16.5f}, {23.5f, 16.5f}, {23.5f, 23.5f}, {16.5f, 23.5f}}, 0.375, 17, 17, 24, 24},
        {"clockwise or not, the same", {{2, 7}, {10, 7}, {10, 3}, {2, 3}}, 0.0, 2, 3, 10, 7},
    };
    for (const Case& c : cases) {
        Pixels want;
        for (int y = c.y0; y < c.y1; ++y)
            for (int x = c.x0; x < c.x1; ++x) want.insert({x, y});
        // The same shift is applied to both axes.
        EXPECT_EQ(filled(c.v, c.shift, c.shift), want) << c.what;
    }
}

// The circle is a 22-gon, the same corner count as ofCircle. The triangle has fractional corners,
// so edges cross pixel centres at arbitrary points. Every pixel centre of the default 64 by 64
// window is tested.
TEST(FillSpans, AgreesWithRayCastingOnACircleAndATriangle) {
    std::vector<std::vector<ofVertex2>> shapes;
    std::vector<ofVertex2> circle;
    for (int k = 0; k < 22; ++k) {
        const double a = 2 * M_PI * k / 22;
        circle.push_back({static_cast<float>(30 + 17.3 * std::cos(a)), static_cast<float>(31 + 17.3 * std::sin(a))});
    }
    shapes.push_back(circle);
    shapes.push_back({{3.2f, 60.1f}, {33.7f, 2.4f}, {61.9f, 47.3f}});
    for (const auto& v : shapes) {
        Pixels want;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                if (insideOdd(v, x + 0.5, y + 0.5)) want.insert({x, y});
        // Keeps the comparison from passing as two empty sets.
        EXPECT_FALSE(want.empty());
        EXPECT_EQ(filled(v), want);
    }
}

TEST(FillSpans, RegionsEnclosedTwiceStayEmpty) {
    // A pentagram: the five points are enclosed once, the centre twice.
    std::vector<ofVertex2> star;
    for (int k = 0; k < 5; ++k) {
        // The angle steps by 4π/5, so the path visits every second point of a regular pentagon and
        // crosses itself.
        const double a = -M_PI / 2 + k * 4 * M_PI / 5;
        star.push_back({static_cast<float>(32 + 30 * std::cos(a)), static_cast<float>(32 + 30 * std::sin(a))});
    }
    const Pixels s = filled(star);
    // Pixel (32, 32) sits at the star's centre.
    EXPECT_EQ(s.count({32, 32}), 0u) << "the centre is enclosed twice";
    // The top point is at (32, 2), so row 6 lies inside its narrow tip.
    EXPECT_EQ(s.count({32, 6}), 1u) << "the top point is enclosed once";

    // A square traced twice in one loop: all of it enclosed twice.
    const std::vector<ofVertex2> twice{{2, 2}, {20, 2}, {20, 20}, {2, 20}, {2, 2}, {20, 2}, {20, 20}, {2, 20}};
    // Every inside point is crossed by two edges of each kind, so the count is always even.
    EXPECT_TRUE(filled(twice).empty());

    // Two overlapping squares joined into one loop: the overlap is empty.
    const std::vector<ofVertex2> overlap{{0, 0}, {20, 0}, {20, 20}, {0, 20}, {0, 0}, {10, 10}, {30, 10}, {30, 30}, {10, 30}, {10, 10}};
    const Pixels o = filled(overlap);
    EXPECT_EQ(o.count({5, 5}), 1u);
    EXPECT_EQ(o.count({25, 25}), 1u);
    // (15, 15) lies in both squares, so it is enclosed twice.
    EXPECT_EQ(o.count({15, 15}), 0u);
}

// A 4 by 4 square about the origin, moved by (30, 20), covers columns 28 to 31 and rows 18 to 21.
TEST(FillSpans, TranslationMovesThePixels) {
    const std::vector<ofVertex2> v{{-2, -2}, {2, -2}, {2, 2}, {-2, 2}};
    Pixels want;
    for (int y = 18; y < 22; ++y)
        for (int x = 28; x < 32; ++x) want.insert({x, y});
    EXPECT_EQ(filled(v, 30, 20), want);
}

// The square reaches far past every edge of the window, so only the window bounds it.
TEST(FillSpans, ClipsToTheWindow) {
    const std::vector<ofVertex2> v{{-100, -100}, {1e6f, -100}, {1e6f, 1e6f}, {-100, 1e6f}};
    const Pixels p = filled(v, 0, 0, 8, 5);
    // An 8 by 5 window holds 40 pixels, and all of them fill.
    EXPECT_EQ(p.size(), 40u);
    // std::set orders pairs by x first, so begin and rbegin give the smallest and largest column.
    EXPECT_EQ(p.begin()->first, 0);
    EXPECT_EQ(p.rbegin()->first, 7);
    // A window of zero size yields no spans.
    EXPECT_TRUE(filled(v, 0, 0, 0, 0).empty());
}

TEST(FillSpans, DegenerateInputFillsNothingAndDoesNotFail) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_TRUE(filled({}).empty());
    // Two points enclose no area.
    EXPECT_TRUE(filled({{1, 1}, {9, 9}}).empty());
    EXPECT_TRUE(filled({{1, 1}, {9, 1}, {20, 1}}).empty()) << "no area";
    EXPECT_TRUE(filled({{5, 5}, {5, 5}, {5, 5}, {5, 5}}).empty()) << "zoom 0 puts every point at one place";
    // Not-finite vertices: their edges are dropped, nothing crashes.
    filled({{nan, 1}, {9, 1}, {9, 9}});
    // The results are not compared, but filled still checks each returned span for non-emptiness
    // and repeated pixels.
    filled({{inf, -inf}, {9, 1}, {9, 9}, {1, 9}});
}

}  // namespace
