#include "ofFillSpans.h"

#include <algorithm>
#include <cmath>

namespace {

// The rows whose centre y + 0.5 lies in [lo, hi), clipped to [0, height).
// Half-open, so a vertex exactly on a row centre counts once for the two
// edges meeting there and a horizontal edge crosses no row.
bool rowRange(double lo, double hi, int height, int& first, int& last) {
    double f = std::ceil(lo - 0.5), l = std::ceil(hi - 0.5) - 1.0;
    if (f < 0.0) f = 0.0;
    if (l > height - 1.0) l = height - 1.0;
    if (f > l) return false;
    first = static_cast<int>(f);
    last = static_cast<int>(l);
    return true;
}

template <class Fn>
void forEachEdge(const std::vector<ofVertex2>& v, double dx, double dy, Fn fn) {
    const size_t n = v.size();
    for (size_t i = 0; i < n; ++i) {
        const ofVertex2& a = v[i];
        const ofVertex2& b = v[i + 1 == n ? 0 : i + 1];
        const double ax = a.x + dx, ay = a.y + dy, bx = b.x + dx, by = b.y + dy;
        if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(bx) || !std::isfinite(by)) continue;
        if (ay == by) continue;
        fn(ax, ay, bx, by);
    }
}

}  // namespace

const std::vector<ofFillSpan>& ofSpanFiller::fill(const std::vector<ofVertex2>& v, double dx, double dy, int width, int height) {
    spans_.clear();
    if (v.size() < 3 || width <= 0 || height <= 0) return spans_;

    // Count the crossings of each row, then place them: two passes, no
    // allocation per row.
    rowStart_.assign(static_cast<size_t>(height) + 1, 0);
    forEachEdge(v, dx, dy, [&](double, double ay, double, double by) {
        int first, last;
        if (!rowRange(std::min(ay, by), std::max(ay, by), height, first, last)) return;
        for (int r = first; r <= last; ++r) rowStart_[r + 1]++;
    });
    for (int r = 0; r < height; ++r) rowStart_[r + 1] += rowStart_[r];
    xs_.resize(static_cast<size_t>(rowStart_[height]));
    std::vector<int>& next = rowStart_;  // advanced while filling, restored below
    forEachEdge(v, dx, dy, [&](double ax, double ay, double bx, double by) {
        int first, last;
        if (!rowRange(std::min(ay, by), std::max(ay, by), height, first, last)) return;
        const double slope = (bx - ax) / (by - ay);
        for (int r = first; r <= last; ++r) xs_[next[r]++] = ax + (r + 0.5 - ay) * slope;
    });
    // next[r] now holds the end of row r, which is where row r + 1 starts.
    int begin = 0;
    for (int r = 0; r < height; ++r) {
        const int end = next[r];
        std::sort(xs_.begin() + begin, xs_.begin() + end);
        // Odd rule: inside between the 1st and 2nd crossing, the 3rd and 4th ...
        for (int i = begin; i + 1 < end; i += 2) {
            // Pixel centres px + 0.5 in [xa, xb).
            double x0 = std::ceil(xs_[i] - 0.5), x1 = std::ceil(xs_[i + 1] - 0.5);
            x0 = std::max(x0, 0.0);
            x1 = std::min(x1, static_cast<double>(width));
            if (x0 < x1) spans_.push_back({r, static_cast<int>(x0), static_cast<int>(x1)});
        }
        begin = end;
    }
    return spans_;
}
