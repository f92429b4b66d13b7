/*
 * Looks up glyph rows for codes 32 to 127 and lays out a text as one glyph place per drawable
 * byte. Line feeds restart at x one line lower.
 */
#include "ofBitmapFont.h"

namespace {

const unsigned char glyphs[OF_BITMAP_LAST_CODE - OF_BITMAP_FIRST_CODE + 1][OF_BITMAP_CELL_ROWS] = {
#include "ofBitmapFontData.inc"
};

}  // namespace

const unsigned char* ofBitmapGlyph(int code) {
    if (code < OF_BITMAP_FIRST_CODE || code > OF_BITMAP_LAST_CODE) return nullptr;
    return glyphs[code - OF_BITMAP_FIRST_CODE];
}

bool ofBitmapGlyphPixel(int code, int col, int row) {
    const unsigned char* g = ofBitmapGlyph(code);
    if (!g || col < 0 || col >= OF_BITMAP_CELL_WIDTH || row < 0 || row >= OF_BITMAP_CELL_ROWS) return false;
    // Column 0 tests bit 0x80 and column 7 tests 0x01. For example, col 2 tests 0x20 of that row's
    // byte.
    return (g[row] & (0x80 >> col)) != 0;
}

std::vector<ofBitmapGlyphPlace> ofBitmapLayout(const std::string& text, float x, float y) {
    std::vector<ofBitmapGlyphPlace> out;
    out.reserve(text.size());
    float penX = x, penY = y;
    for (char ch : text) {
        // Read unsigned, so bytes 128 to 255 become codes above 127 and are skipped rather than
        // going negative.
        int code = static_cast<unsigned char>(ch);
        if (code == '\n') {
            penX = x;
            penY += OF_BITMAP_LINE_HEIGHT;
            continue;
        }
        // A code without a glyph takes no space, so the pen stays where it is.
        if (!ofBitmapGlyph(code)) continue;
        out.push_back({code, penX, penY});
        penX += OF_BITMAP_ADVANCE;
    }
    return out;
}
