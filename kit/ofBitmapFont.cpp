#include "ofBitmapFont.h"

#include <algorithm>
#include <cmath>

namespace {

const unsigned char glyphs[OF_BITMAP_LAST_CODE - OF_BITMAP_FIRST_CODE + 1][OF_BITMAP_CELL_ROWS] = {
#include "ofBitmapFontData.inc"
};

constexpr int kCodes = OF_BITMAP_LAST_CODE - OF_BITMAP_FIRST_CODE + 1;
constexpr int kMaxRects = OF_BITMAP_CELL_ROWS * OF_BITMAP_CELL_WIDTH / 2;

// Each glyph's set pixels as rectangles in its cell: the runs of each row,
// a run extending the one right above it when they match.
struct GlyphRects {
    ofPixelRect rects[kCodes][kMaxRects];
    int count[kCodes] = {};
    GlyphRects() {
        for (int g = 0; g < kCodes; ++g) {
            for (int row = 0; row < OF_BITMAP_CELL_ROWS; ++row) {
                const int rowFrom = count[g];
                for (int col = 0; col < OF_BITMAP_CELL_WIDTH;) {
                    if (!(glyphs[g][row] & (0x80 >> col))) {
                        ++col;
                        continue;
                    }
                    int end = col;
                    while (end < OF_BITMAP_CELL_WIDTH && (glyphs[g][row] & (0x80 >> end))) ++end;
                    bool extended = false;
                    for (int r = 0; r < rowFrom && !extended; ++r) {
                        ofPixelRect& above = rects[g][r];
                        if (above.x0 == col && above.x1 == end && above.y1 == row) {
                            above.y1 = row + 1;
                            extended = true;
                        }
                    }
                    if (!extended) rects[g][count[g]++] = {col, row, end, row + 1};
                    col = end;
                }
            }
        }
    }
};

const GlyphRects& glyphRects() {
    static const GlyphRects table;
    return table;
}

}  // namespace

const unsigned char* ofBitmapGlyph(int code) {
    if (code < OF_BITMAP_FIRST_CODE || code > OF_BITMAP_LAST_CODE) return nullptr;
    return glyphs[code - OF_BITMAP_FIRST_CODE];
}

bool ofBitmapGlyphPixel(int code, int col, int row) {
    const unsigned char* g = ofBitmapGlyph(code);
    if (!g || col < 0 || col >= OF_BITMAP_CELL_WIDTH || row < 0 || row >= OF_BITMAP_CELL_ROWS) return false;
    return (g[row] & (0x80 >> col)) != 0;
}

std::vector<ofBitmapGlyphPlace> ofBitmapLayout(const std::string& text, float x, float y) {
    std::vector<ofBitmapGlyphPlace> out;
    out.reserve(text.size());
    float penX = x, penY = y;
    for (char ch : text) {
        int code = static_cast<unsigned char>(ch);
        if (code == '\n') {
            penX = x;
            penY += OF_BITMAP_LINE_HEIGHT;
            continue;
        }
        if (!ofBitmapGlyph(code)) continue;
        out.push_back({code, penX, penY});
        penX += OF_BITMAP_ADVANCE;
    }
    return out;
}

void ofBitmapTextPixels(const std::string& text, float x, float y, float tx, float ty, int width, int height,
                        std::vector<ofPixelRect>& out) {
    const GlyphRects& table = glyphRects();
    const float shift = static_cast<float>(OF_PIXEL_SHIFT);
    float penX = x, penY = y;
    for (char ch : text) {
        const int code = static_cast<unsigned char>(ch);
        if (code == '\n') {
            penX = x;
            penY += OF_BITMAP_LINE_HEIGHT;
            continue;
        }
        if (!ofBitmapGlyph(code)) continue;
        // In float, as the place is moved and shifted for drawing.
        const float fx = std::floor(penX + tx + shift), fy = std::floor(penY + ty + shift);
        penX += OF_BITMAP_ADVANCE;
        if (!(std::fabs(fx) < 1e8f && std::fabs(fy) < 1e8f)) continue;  // far off the window, or not a number
        const int left = static_cast<int>(fx), top = static_cast<int>(fy) - OF_BITMAP_ASCENT;
        if (left >= width || top >= height || left + OF_BITMAP_CELL_WIDTH <= 0 || top + OF_BITMAP_CELL_ROWS <= 0)
            continue;
        const int g = code - OF_BITMAP_FIRST_CODE;
        for (int r = 0; r < table.count[g]; ++r) {
            const ofPixelRect& c = table.rects[g][r];
            const int x0 = std::max(left + c.x0, 0), y0 = std::max(top + c.y0, 0);
            const int x1 = std::min(left + c.x1, width), y1 = std::min(top + c.y1, height);
            if (x0 < x1 && y0 < y1) out.push_back({x0, y0, x1, y1});
        }
    }
}
