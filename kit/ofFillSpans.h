#pragma once
// Filling a closed polygon by the odd winding rule, as horizontal runs of
// window pixels: a pixel is in when its centre is enclosed an odd number of
// times. This is the tessellation behind filled shapes. Rasterising a few
// hundred runs costs far less than tens of thousands of sliver triangles,
// and the work is linear in the vertices plus the pixel rows crossed.

#include "ofDrawList.h"

#include <vector>

// Pixels x0 .. x1 - 1 of row y (rows counted from the top).
struct ofFillSpan {
    int y = 0, x0 = 0, x1 = 0;
};

class ofSpanFiller {
public:
    // The runs of the polygon through v (closed: the last vertex joins the
    // first), each vertex moved by (dx, dy), clipped to width x height.
    // Row by row from the top, left to right within a row. Edges with a
    // coordinate that is not finite are left out.
    const std::vector<ofFillSpan>& fill(const std::vector<ofVertex2>& v, double dx, double dy, int width, int height);

private:
    std::vector<int> rowStart_;      // per row: first crossing in xs_ (prefix sums)
    std::vector<double> xs_;         // crossings, grouped by row
    std::vector<ofFillSpan> spans_;
};
