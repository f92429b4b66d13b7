#pragma once
// The kit's fixed bitmap font: 8 x 14 cells for the codes 32 to 127, and the
// layout of a text in it. The recorder keeps texts whole; the backend and
// the tests place glyphs with ofBitmapLayout, so both agree on every pixel.

#include <string>
#include <vector>

constexpr int OF_BITMAP_FIRST_CODE = 32;
constexpr int OF_BITMAP_LAST_CODE = 127;
constexpr int OF_BITMAP_CELL_WIDTH = 8;
constexpr int OF_BITMAP_ADVANCE = 8;
constexpr int OF_BITMAP_CELL_ROWS = 14;
constexpr int OF_BITMAP_ASCENT = 11;  // rows from the baseline up; the other 3 lie below
constexpr int OF_BITMAP_LINE_HEIGHT = 15;  // a line feed moves the baseline down this far

// The glyph's rows from the top of its cell, one byte a row, the high bit
// the leftmost pixel; nullptr for a code without a glyph.
const unsigned char* ofBitmapGlyph(int code);

// Whether pixel (col, row) of the glyph's cell is set; false outside it.
bool ofBitmapGlyphPixel(int code, int col, int row);

// One glyph of a laid-out text: (x, y) is the left end of its baseline.
struct ofBitmapGlyphPlace {
    int code = 0;
    float x = 0.0f, y = 0.0f;
};

// The glyphs of text drawn from (x, y): each advances 8 pixels, a line feed
// starts a new line at x one line height lower, and every other code
// outside 32..127 is skipped and takes no space.
std::vector<ofBitmapGlyphPlace> ofBitmapLayout(const std::string& text, float x, float y);
