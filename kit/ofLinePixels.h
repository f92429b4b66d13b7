#pragma once
// Which window pixels a one-pixel line lights, for the lines that lie on a
// pixel row or column: their pixels are worked out when recorded, like
// fills, so the backend draws them as rectangles and tests read them.
//
// The rasteriser's rule for a line is the diamond exit: a pixel is lit when
// the line leaves the diamond |dx| + |dy| < 1/2 about the pixel's centre.
// All drawing is shifted by 3/8 (OF_PIXEL_SHIFT), so a line through whole
// coordinates runs 1/8 left of (above) the centres of one column (row):
// from a to b along it, it lights a .. b - 1 when a < b and b + 1 .. a
// when a > b (the pixel it starts in, not the one it ends in).

#include "ofDrawList.h"

#include <vector>

// The pixels of the line (x1, y1)-(x2, y2), moved by (tx, ty), within a
// width x height window, when both ends lie on whole window coordinates,
// on one row or one column, apart. Returns false (out empty) for any other
// line, which the backend draws as a line. Replaces what out held.
bool ofAxisLinePixels(float x1, float y1, float x2, float y2, float tx, float ty, int width, int height,
                      std::vector<ofPixelRect>& out);
// The same appended to out (nothing for any other line).
bool ofAppendAxisLinePixels(float x1, float y1, float x2, float y2, float tx, float ty, int width, int height,
                            std::vector<ofPixelRect>& out);
