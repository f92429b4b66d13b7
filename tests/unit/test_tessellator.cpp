// Filled shapes through GLU's tessellator: the odd rule checked at pixel
// centres against ray casting, and the cache of recent outlines.

#include "ofTessellator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <utility>
#include <vector>

namespace {

using Pixels = std::set<std::pair<int, int>>;  // (x, y) of pixel centres covered

// Takes the sign of the cross product against each edge. A point is inside unless the signs are
// mixed, so either winding works and points on an edge count as inside.
bool inTriangle(const ofVertex2& a, const ofVertex2& b, const ofVertex2& c, double px, double py) {
    auto side = [&](const ofVertex2& p, const ofVertex2& q) {
        return (q.x - p.x) * (py - p.y) - (q.y - p.y) * (px - p.x);
    };
    const double d1 = side(a, b), d2 = side(b, c), d3 = side(c, a);
    const bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}

// Tests every triangle against every pixel centre of a w by h grid. The set keeps the union, so
// pixels covered by overlapping triangles count once.
Pixels covered(const std::vector<ofVertex2>& tri, int w = 64, int h = 64) {
    EXPECT_EQ(tri.size() % 3, 0u);
    Pixels out;
    for (size_t i = 0; i + 2 < tri.size(); i += 3)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (inTriangle(tri[i], tri[i + 1], tri[i + 2], x + 0.5, y + 0.5)) out.insert({x, y});
    return out;
}

// A fresh tessellator each time, so no cached result comes into play.
Pixels filled(const std::vector<ofVertex2>& v) {
    ofTessellator t;
    return covered(t.triangles(v));
}

// Ray casting at the pixel centre, the odd rule written out directly.
Pixels rayCast(const std::vector<ofVertex2>& v, int w = 64, int h = 64) {
    Pixels out;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            bool in = false;
            // j trails i, so the first pass takes the closing edge from the last point to the
            // first. For an empty outline, size()-1 wraps around, but the loop body never runs.
            for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
                const double yi = v[i].y, yj = v[j].y;
                // The half-open test (<= on one end) counts a vertex that lies exactly at py for
                // only one of its two edges. The straddle also guarantees yj differs from yi, so
                // the division is never by zero.
                if ((yi <= py) != (yj <= py) && px < v[i].x + (py - yi) * (v[j].x - v[i].x) / (yj - yi)) in = !in;
            }
            if (in) out.insert({x, y});
        }
    return out;
}

// Corner 0 is at angle -pi/2, giving the smallest y. A step of 2 with 5 corners visits every
// second corner and so traces a pentagram.
std::vector<ofVertex2> regularPolygon(int corners, double cx, double cy, double r, int step = 1) {
    std::vector<ofVertex2> v;
    for (int k = 0; k < corners; ++k) {
        const double a = -M_PI / 2 + 2 * M_PI * k * step / corners;
        v.push_back({static_cast<float>(cx + r * std::cos(a)), static_cast<float>(cy + r * std::sin(a))});
    }
    return v;
}

TEST(Tessellator, FillsWhatTheOddRuleEncloses) {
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
    };
    for (const Case& c : cases) EXPECT_EQ(filled(c.v), rayCast(c.v)) << c.what;

    // The centre pixel (32.5, 32.5) lies near the centre (32.1, 32.3), where the star's loops
    // overlap, so the odd rule leaves it empty. The top spike reaches y = 32.3 - 29.7 = 2.6, so
    // pixel (32, 5) is enclosed once and filled.
    const Pixels star = filled(regularPolygon(5, 32.1, 32.3, 29.7, 2));
    EXPECT_EQ(star.count({32, 32}), 0u);
    EXPECT_EQ(star.count({32, 5}), 1u);
}

TEST(Tessellator, DegenerateInputFillsNothingAndDoesNotFail) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_TRUE(filled({}).empty());
    EXPECT_TRUE(filled({{1, 1}, {9, 9}}).empty());
    EXPECT_TRUE(filled({{5, 5}, {5, 5}, {5, 5}, {5, 5}}).empty()) << "zoom 0 puts every point at one place";
    // These calls only have to return; their results are not checked.
    ofTessellator t;
    t.triangles({{nan, 1}, {9, 1}, {9, 9}, {1, 9}});
    t.triangles({{inf, -inf}, {9, 1}, {9, 9}, {1, 9}});
}

TEST(Tessellator, AnOutlineSeenAgainIsNotTessellatedAgain) {
    // The cache holds two outlines, and tessellations() counts actual tessellation runs. After a,
    // b, a and c, the least recently used outline is b, so c evicts it. A repeat of a is then
    // free, and b costs a fourth run.
    ofTessellator t(2);
    const std::vector<ofVertex2> a = regularPolygon(7, 20, 20, 10), b = regularPolygon(9, 20, 20, 10);
    std::vector<ofVertex2> c = a;
    // Cache keys compare exact coordinates, so this outline misses the cache.
    c[3].x += 0.001f;  // one coordinate off is another outline

    const std::vector<ofVertex2> first = t.triangles(a);
    EXPECT_EQ(t.triangles(a), first);
    EXPECT_EQ(t.tessellations(), 1u);
    t.triangles(b);
    t.triangles(a);
    EXPECT_EQ(t.tessellations(), 2u);
    t.triangles(c);  // evicts b, the least recently used
    EXPECT_EQ(t.tessellations(), 3u);
    t.triangles(a);
    EXPECT_EQ(t.tessellations(), 3u);
    t.triangles(b);
    EXPECT_EQ(t.tessellations(), 4u);
    // The result returned for c must still match ray casting after the evictions above.
    EXPECT_EQ(covered(t.triangles(c)), rayCast(c));
}

}  // namespace
