#include "ofLinePixels.h"

#include <algorithm>
#include <cmath>

namespace {

// Whole coordinates well inside a float's exact integers, so that the
// backend's float vertex is the same whole number.
bool whole(double v, long& out) {
    if (!(std::fabs(v) < 1e6) || v != std::floor(v)) return false;
    out = static_cast<long>(v);
    return true;
}

}  // namespace

bool ofAxisLinePixels(float x1, float y1, float x2, float y2, float tx, float ty, int width, int height,
                      std::vector<ofPixelRect>& out) {
    out.clear();
    return ofAppendAxisLinePixels(x1, y1, x2, y2, tx, ty, width, height, out);
}

bool ofAppendAxisLinePixels(float x1, float y1, float x2, float y2, float tx, float ty, int width, int height,
                            std::vector<ofPixelRect>& out) {
    long ax, ay, bx, by;
    // Float plus float is exact in double: these are the true window positions.
    if (!whole(static_cast<double>(x1) + tx, ax) || !whole(static_cast<double>(y1) + ty, ay) ||
        !whole(static_cast<double>(x2) + tx, bx) || !whole(static_cast<double>(y2) + ty, by))
        return false;
    const bool vertical = ax == bx, horizontal = ay == by;
    if (vertical == horizontal) return false;  // a point, or slanted
    // Along the line from a to b: a .. b - 1, or b + 1 .. a.
    const long a = vertical ? ay : ax, b = vertical ? by : bx;
    long lo = a < b ? a : b + 1, hi = a < b ? b : a + 1;
    const long across = vertical ? ax : ay;
    const long along = vertical ? height : width, side = vertical ? width : height;
    lo = std::max(lo, 0L);
    hi = std::min(hi, along);
    if (across < 0 || across >= side || lo >= hi) return true;
    const int c = static_cast<int>(across), l = static_cast<int>(lo), h = static_cast<int>(hi);
    if (vertical) out.push_back({c, l, c + 1, h});
    else out.push_back({l, c, h, c + 1});
    return true;
}
