#include "ofPolygonFill.h"

#include <algorithm>
#include <cmath>

namespace {

// The first pixel index k in [lo, hi] whose centre k + 1/8 lies at or past c,
// or hi when there is none below it. Computing c - 1/8 may round, so the
// answer is checked against the centres themselves, which are exact doubles.
int firstCentreAtOrPast(double c, int lo, int hi) {
    if (!(c - OF_PIXEL_CENTRE > lo)) return lo;  // also catches -inf
    if (!(c - OF_PIXEL_CENTRE < hi)) return hi;
    int k = static_cast<int>(std::ceil(c - OF_PIXEL_CENTRE));
    while (k > lo && (k - 1) + OF_PIXEL_CENTRE >= c) --k;
    while (k < hi && k + OF_PIXEL_CENTRE < c) ++k;
    return k;
}

struct Crossing {
    int row;
    double x;
    bool operator<(const Crossing& o) const { return row != o.row ? row < o.row : x < o.x; }
};

bool finite(const ofVertex2& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Appends the crossings of edge a-b (window coordinates) with the centre
// lines of rows [0, height): the rows l with min(ya, yb) <= l + 1/8 < max(ya, yb).
void addCrossings(double ax, double ay, double bx, double by, int height, std::vector<Crossing>& out) {
    if (ay == by) return;
    const int first = firstCentreAtOrPast(std::min(ay, by), 0, height);
    const int end = firstCentreAtOrPast(std::max(ay, by), 0, height);
    const double slope = (bx - ax) / (by - ay);
    for (int l = first; l < end; ++l) out.push_back({l, ax + (l + OF_PIXEL_CENTRE - ay) * slope});
}

}  // namespace

void ofFillPixels(const std::vector<ofVertex2>& v, float tx, float ty, int width, int height,
                  std::vector<ofPixelRect>& out) {
    out.clear();
    if (width <= 0 || height <= 0) return;

    // Float plus float is exact in double: these are the true window positions.
    std::vector<Crossing> crossings;
    size_t first = 0;
    while (first < v.size() && !finite(v[first])) ++first;
    size_t kept = 0;
    double px = 0, py = 0;  // the last vertex kept
    for (size_t i = first; i < v.size(); ++i) {
        if (!finite(v[i])) continue;
        const double x = static_cast<double>(v[i].x) + tx, y = static_cast<double>(v[i].y) + ty;
        if (kept++ > 0) addCrossings(px, py, x, y, height, crossings);
        px = x;
        py = y;
    }
    if (kept < 3) return;
    addCrossings(px, py, static_cast<double>(v[first].x) + tx, static_cast<double>(v[first].y) + ty, height,
                 crossings);
    std::sort(crossings.begin(), crossings.end());

    // Odd rule along each row: in from the 1st crossing to the 2nd, the 3rd
    // to the 4th ... A row whose runs repeat the row above extends its rectangles.
    size_t open = 0;  // where the rectangles of the row above begin in out
    for (size_t i = 0; i < crossings.size();) {
        const int row = crossings[i].row;
        size_t end = i;
        while (end < crossings.size() && crossings[end].row == row) ++end;
        const size_t rowStart = out.size();
        for (size_t j = i; j + 1 < end; j += 2) {
            const int x0 = firstCentreAtOrPast(crossings[j].x, 0, width);
            const int x1 = firstCentreAtOrPast(crossings[j + 1].x, 0, width);
            if (x0 >= x1) continue;
            if (out.size() > rowStart && out.back().x1 == x0) out.back().x1 = x1;  // touching runs
            else out.push_back({x0, row, x1, row + 1});
        }
        i = end;
        const size_t runs = out.size() - rowStart;
        if (runs == 0) continue;
        bool same = rowStart - open == runs && out[open].y1 == row;
        for (size_t r = 0; same && r < runs; ++r)
            same = out[open + r].x0 == out[rowStart + r].x0 && out[open + r].x1 == out[rowStart + r].x1;
        if (same) {
            for (size_t r = 0; r < runs; ++r) out[open + r].y1 = row + 1;
            out.resize(rowStart);
        } else {
            open = rowStart;
        }
    }
}

void ofRectRingPixels(float x0, float y0, float x1, float y1, float tx, float ty, int width, int height,
                      std::vector<ofPixelRect>& out) {
    out.clear();
    const double ax = static_cast<double>(x0) + tx, bx = static_cast<double>(x1) + tx;
    const double ay = static_cast<double>(y0) + ty, by = static_cast<double>(y1) + ty;
    if (!std::isfinite(ax) || !std::isfinite(bx) || !std::isfinite(ay) || !std::isfinite(by)) return;
    // The filled block, unclipped (within a margin past the window, so that
    // a side beyond the window stays beyond it).
    const int m = 2;
    const int left = firstCentreAtOrPast(std::min(ax, bx), -m, width + m);
    const int right = firstCentreAtOrPast(std::max(ax, bx), -m, width + m);
    const int top = firstCentreAtOrPast(std::min(ay, by), -m, height + m);
    const int bottom = firstCentreAtOrPast(std::max(ay, by), -m, height + m);
    if (left >= right || top >= bottom) return;
    auto add = [&](int a, int b, int c, int d) {
        a = std::max(a, 0);
        b = std::max(b, 0);
        c = std::min(c, width);
        d = std::min(d, height);
        if (a < c && b < d) out.push_back({a, b, c, d});
    };
    add(left, top, right, top + 1);
    if (bottom - top > 1) add(left, bottom - 1, right, bottom);
    if (bottom - top > 2) {
        add(left, top + 1, left + 1, bottom - 1);
        if (right - left > 1) add(right - 1, top + 1, right, bottom - 1);
    }
}
