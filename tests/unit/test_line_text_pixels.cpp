// One-pixel lines along a pixel row or column and bitmap texts, recorded as
// the pixels they light: compared pixel for pixel with the rasteriser's
// diamond exit rule and with the glyphs' bits placed one by one.

#include "ofBitmapFont.h"
#include "ofGraphics.h"
#include "ofLinePixels.h"
#include "param_name.h"
#include "pixel_reference.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

// Window size in pixels shared by every line case and by the off-window text test.
constexpr int kW = 64, kH = 48;

// One line from (x1,y1) to (x2,y2), drawn under the translation (tx,ty); name labels the generated
// test.
struct LineCase {
    std::string name;
    float x1, y1, x2, y2, tx, ty;
    long lit;  // pixels the line lights, so that an empty result cannot pass
};

class AxisLinePixels : public ::testing::TestWithParam<LineCase> {};

TEST_P(AxisLinePixels, LightWhatTheDiamondExitRuleLights) {
    const LineCase& c = GetParam();
    std::vector<ofPixelRect> rects;
    // The line must be taken as pixels; on a false return there would be no rects to compare, so
    // the case stops here.
    ASSERT_TRUE(ofAxisLinePixels(c.x1, c.y1, c.x2, c.y2, c.tx, c.ty, kW, kH, rects));
    // The reference is built separately from the rule, and paint turns the returned rects into a
    // map of the same window.
    const PixelMap want = diamondExitReference(c.x1, c.y1, c.x2, c.y2, c.tx, c.ty, kW, kH);
    const PixelMap got = paint(rects, kW, kH);
    EXPECT_EQ(got, want) << pixelDifference(want, got);
    // Counting the map's 1 entries checks that the expected number of pixels is lit, so agreeing
    // empty maps still fail.
    EXPECT_EQ(std::count(got.lit.begin(), got.lit.end(), 1), c.lit);
}

// Worked counts: "up a column" from y 40 to 5 lights 35; "moved by the translation" lands on
// column -20 + 30 = 10 and spans y 3 to 12, lighting 9; "past both ends" is cut to the 48 rows; x
// = 63 is the last column and lights 6, while x = 64 and y = -1 lie outside and light none.
INSTANTIATE_TEST_SUITE_P(
    Lines, AxisLinePixels,
    ::testing::Values(LineCase{"down a column", 10, 0, 10, 48, 0, 0, 48},
                      LineCase{"up a column", 10, 40, 10, 5, 0, 0, 35},
                      LineCase{"along a row", 0, 7, 64, 7, 0, 0, 64},
                      LineCase{"along a row leftwards", 50, 7, 3, 7, 0, 0, 47},
                      LineCase{"one pixel long", 5, 5, 6, 5, 0, 0, 1},
                      LineCase{"one pixel long upwards", 5, 6, 5, 5, 0, 0, 1},
                      LineCase{"moved by the translation", -20, 0.5f, -20, 9.5f, 30, 2.5f, 9},
                      LineCase{"past both ends of the window", 33, -100, 33, 1000, 0, 0, 48},
                      LineCase{"past the left edge leftwards", 20, 47, -9, 47, 0, 0, 21},
                      LineCase{"on the last column", 63, 3, 63, 9, 0, 0, 6},
                      LineCase{"beside the window", 64, 3, 64, 9, 0, 0, 0},
                      LineCase{"above the window", 3, -1, 40, -1, 0, 0, 0}),
    ByCaseName());

// Each line here is refused: slanted, off whole coordinates before or after the translation, zero
// length, NaN, or at 3e7, where floats no longer hold every whole number.
TEST(AxisLinePixels, OtherLinesAreLeftToTheRasteriser) {
    struct Case {
        const char* what;
        float x1, y1, x2, y2, tx, ty;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"slanted", 1, 1, 9, 9, 0, 0},
        {"off whole coordinates", 1.5f, 1, 1.5f, 9, 0, 0},
        {"moved off whole coordinates", 1, 1, 1, 9, 0.25f, 0},
        {"a point", 4, 4, 4, 4, 0, 0},
        {"not a number", nan, 1, nan, 9, 0, 0},
        {"beyond exact floats", 3e7f, 1, 3e7f, 9, 0, 0},
    };
    for (const Case& c : cases) {
        // The vector starts non-empty so the check below proves a refusal clears what the caller
        // passed in.
        std::vector<ofPixelRect> rects{{1, 1, 2, 2}};
        EXPECT_FALSE(ofAxisLinePixels(c.x1, c.y1, c.x2, c.y2, c.tx, c.ty, kW, kH, rects)) << c.what;
        EXPECT_TRUE(rects.empty()) << c.what;
    }
}

// The recorder keeps one-pixel lines' pixels; wide and smoothed lines, whose
// width the rasteriser decides, stay lines.
TEST(AxisLinePixels, RecordedForOnePixelLinesOnly) {
    struct Case {
        const char* what;
        float width;
        bool smooth;
        bool asPixels;
    };
    // Width 1.4 is still recorded as pixels while 2 is not, and smoothing turns recording off even
    // at width 1.
    const Case cases[] = {
        {"width 1", 1, false, true},  {"width 0.5", 0.5f, false, true}, {"width 1.4", 1.4f, false, true},
        {"width 2", 2, false, false}, {"smoothed", 1, true, false},
    };
    for (const Case& c : cases) {
        ofBeginFrameRecording(kW, kH);
        ofSetLineWidth(c.width);
        if (c.smooth) ofEnableSmoothing();
        else ofDisableSmoothing();
        ofLine(10, 2, 10, 30);
        // The last primitive in the frame's draw list is the line just drawn.
        const ofPrimitive p = ofGetFrameDrawList().back();
        EXPECT_EQ(p.kind, ofPrimitiveKind::Line) << c.what;
        EXPECT_EQ(p.drawnAsPixels, c.asPixels) << c.what;
        // The whole column at x = 10 from y = 2 to 30 is expected as one rect one column wide.
        const std::vector<ofPixelRect> column = {{10, 2, 11, 30}};
        EXPECT_EQ(p.pixels, c.asPixels ? column : std::vector<ofPixelRect>{}) << c.what;
    }
    // Restores the global line state so that later tests draw unsmoothed lines of width 1.
    ofDisableSmoothing();
    ofSetLineWidth(1);
}

// A text drawn at (x,y) under the translation (tx,ty) in a window of width by height pixels.
struct TextCase {
    std::string name;
    std::string text;
    float x, y, tx, ty;
    int width, height;
};

class BitmapTextPixels : public ::testing::TestWithParam<TextCase> {};

TEST_P(BitmapTextPixels, LightTheGlyphsBits) {
    const TextCase& c = GetParam();
    // Each case records into a window of its own size, so edge clipping is checked at that size.
    ofBeginFrameRecording(c.width, c.height);
    ofSetColor(255, 255, 255);
    // The push and pop keep the translation from leaking into later drawing.
    ofPushMatrix();
    ofTranslate(c.tx, c.ty);
    ofDrawBitmapString(c.text, c.x, c.y);
    ofPopMatrix();
    const ofPrimitive p = ofGetFrameDrawList().back();
    ASSERT_EQ(p.kind, ofPrimitiveKind::Text);
    EXPECT_TRUE(p.drawnAsPixels);
    const PixelMap want = bitmapTextReference(c.text, c.x, c.y, c.tx, c.ty, c.width, c.height);
    const PixelMap got = paint(p.pixels, c.width, c.height);
    EXPECT_EQ(got, want) << pixelDifference(want, got);
    // The reference must light something, so a text that draws nothing on both sides cannot pass.
    EXPECT_GT(std::count(want.lit.begin(), want.lit.end(), 1), 0);
}

// Builds one string holding every code from the first to the last bitmap code, in order.
std::string everyGlyph() {
    std::string s;
    for (int code = OF_BITMAP_FIRST_CODE; code <= OF_BITMAP_LAST_CODE; ++code) s += static_cast<char>(code);
    return s;
}

// "cut by every edge" starts at x = -3 in a 14 by 18 window over two lines, so glyphs are clipped
// on all sides; the last case mixes line feeds with a tab and bytes above 127.
INSTANTIATE_TEST_SUITE_P(
    Texts, BitmapTextPixels,
    ::testing::Values(TextCase{"every glyph", everyGlyph(), 2, 20, 0, 0, 800, 40},
                      TextCase{"the hint at the window's foot", "Press TAB to toggle GUI, Press H to show Splash/Help",
                               10, 710, 0, 0, 1280, 720},
                      TextCase{"off whole pixels and translated", "g@Wj|", 3.7f, 12.6f, 0.5f, -0.25f, 64, 48},
                      TextCase{"cut by every edge", "My\nqQ", -3, 5, 0, 0, 14, 18},
                      TextCase{"line feeds and skipped codes", "ab\n\tc\xc3\xa9\nd", 20, 11, 1, 1, 64, 60}),
    ByCaseName());

// Positions far left, far right, infinite and 3e9, which is beyond the int range, must each give
// no rects at all.
TEST(BitmapTextPixels, NothingOffTheWindowOrFarAway) {
    const float inf = std::numeric_limits<float>::infinity();
    for (float x : {-200.0f, 2000.0f, inf, -inf, 3e9f}) {
        std::vector<ofPixelRect> rects;
        ofBitmapTextPixels("AAAA", x, 20, 0, 0, 64, 48, rects);
        EXPECT_TRUE(rects.empty()) << x;
    }
}

}  // namespace
