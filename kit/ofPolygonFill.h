#pragma once
// Which window pixels a filled polygon lights, worked out on the recording
// side so that the backend only draws rectangles of pixels and tests can read
// the exact result.
//
// The rule: pixel (k, l) is lit when its centre (k + 1/8, l + 1/8) (see
// OF_PIXEL_CENTRE) is enclosed an odd number of times by the closed loop of
// vertices, each moved by the translation; a region enclosed twice stays
// empty. Precisely, the centre is in when an odd number of edges cross the
// horizontal line through it strictly to its right, an edge crossing that
// line when one of its ends has y <= the centre's y and the other y > it.
// For a simple polygon this is the usual rasteriser convention: a centre on
// a left or top edge is in, one on a right or bottom edge is out.
//
// The work is a scanline fill: linear in the vertices plus the pixel rows
// each edge crosses, and the result is a few runs per row, not one triangle
// per vertex.

#include "ofDrawList.h"

#include <vector>

// The pixels of the polygon through v (closed: the last vertex joins the
// first), moved by (tx, ty), within a width x height window; rows from the
// top, left to right, runs of equal rows merged into one rectangle. A
// vertex with a coordinate that is not finite is left out of the loop.
void ofFillPixels(const std::vector<ofVertex2>& v, float tx, float ty, int width, int height,
                  std::vector<ofPixelRect>& out);

// The one-pixel ring around the pixels that filling the rectangle with
// opposite corners (x0, y0), (x1, y1) (moved by tx, ty) would light: a w x h
// rectangle in whole pixels gives a w x h ring, with all four corners,
// wherever it lies. Empty when the filled block would be empty. Clipped to
// the window; no pixel appears twice.
void ofRectRingPixels(float x0, float y0, float x1, float y1, float tx, float ty, int width, int height,
                      std::vector<ofPixelRect>& out);
