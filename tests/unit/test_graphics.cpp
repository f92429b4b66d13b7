// The kit's drawing calls as recorded into the frame's draw list, and the
// bitmap font's table and layout.

#include "ofBitmapFont.h"
#include "ofGraphics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

class GraphicsTest : public ::testing::Test {
protected:
    // Starts a 1280 by 720 recording and resets colour, fill, rect mode, blending, smoothing and
    // line width. These settings persist between calls, so each test must begin from known values.
    void SetUp() override {
        ofBeginFrameRecording(1280, 720);
        ofSetColor(255, 255, 255);
        ofFill();
        ofSetRectMode(OF_RECTMODE_CORNER);
        ofDisableAlphaBlending();
        ofDisableSmoothing();
        ofSetLineWidth(1.0f);
    }
    // The primitives recorded so far in the current frame.
    const std::vector<ofPrimitive>& prims() { return ofGetFrameDrawList().primitives; }
    // The last primitive recorded (the first one of a frame is the clear).
    const ofPrimitive& last() { return prims().back(); }
};

// A tolerance of 0 demands exact equality.
void expectNear(const ofVertex2& v, float x, float y, float tol = 1e-4f) {
    EXPECT_NEAR(v.x, x, tol);
    EXPECT_NEAR(v.y, y, tol);
}

TEST_F(GraphicsTest, FrameStartsWithClearToBackground) {
    // The background is set before the frame begins, and the new frame's first primitive clears to
    // it.
    ofBackground(10, 20, 30);
    ofBeginFrameRecording(640, 200);
    ASSERT_EQ(prims().size(), 1u);
    EXPECT_EQ(prims()[0].kind, ofPrimitiveKind::Clear);
    EXPECT_EQ(prims()[0].state.color, (ofColorRGBA{10, 20, 30, 255}));
    EXPECT_EQ(ofGetFrameDrawList().width, 640);
    EXPECT_EQ(ofGetFrameDrawList().height, 200);
    // Restores black so that later frames do not clear to this colour.
    ofBackground(0, 0, 0);
}

TEST_F(GraphicsTest, ColourFromComponentsHexAndAlpha) {
    struct Case {
        const char* what;
        void (*set)();
        ofColorRGBA want;
    };
    // Hex values split into bytes: 0xFF8000 gives 255, 128, 0. Out-of-range components are clamped
    // into 0..255, so 300 gives 255, -5 gives 0 and 999 gives 255.
    const Case cases[] = {
        {"components", [] { ofSetColor(30, 30, 30); }, {30, 30, 30, 255}},
        {"hex orange", [] { ofSetColor(0xFF8000); }, {255, 128, 0, 255}},
        {"hex blue", [] { ofSetColor(0x0080FF); }, {0, 128, 255, 255}},
        {"hex red", [] { ofSetColor(0xFF0000); }, {255, 0, 0, 255}},
        {"hex grey", [] { ofSetColor(0xCCCCCC); }, {204, 204, 204, 255}},
        {"with alpha", [] { ofSetColor(20, 20, 20, 200); }, {20, 20, 20, 200}},
        {"out of range clamps", [] { ofSetColor(300, -5, 128, 999); }, {255, 0, 128, 255}},
    };
    for (const Case& c : cases) {
        c.set();
        // Colour appears only on a drawn primitive, so each setting is read back from a line.
        ofLine(0, 0, 1, 1);
        EXPECT_EQ(last().state.color, c.want) << c.what;
    }
}

TEST_F(GraphicsTest, LineRecordsItsTwoEnds) {
    ofLine(1.5f, 2.0f, 30.0f, -4.0f);
    ASSERT_EQ(last().kind, ofPrimitiveKind::Line);
    ASSERT_EQ(last().vertices.size(), 2u);
    expectNear(last().vertices[0], 1.5f, 2.0f, 0);
    expectNear(last().vertices[1], 30.0f, -4.0f, 0);
}

TEST_F(GraphicsTest, CircleIsA22GonStartingRightOfCentre) {
    ofCircle(100.0f, 50.0f, 3.0f);
    const ofPrimitive& p = last();
    EXPECT_EQ(p.kind, ofPrimitiveKind::Polygon);
    ASSERT_EQ(p.vertices.size(), 22u);
    expectNear(p.vertices[0], 103.0f, 50.0f);
    for (int k = 0; k < 22; ++k) {
        // Corner k is at angle k · 2π / 22 about the centre, so corner 0 at radius 3 is (103, 50).
        const double a = k * 2.0 * M_PI / 22.0;
        expectNear(p.vertices[k], static_cast<float>(100.0 + 3.0 * std::cos(a)), static_cast<float>(50.0 + 3.0 * std::sin(a)));
    }
    // Corner 11 is half a turn on, opposite the first.
    expectNear(p.vertices[11], 97.0f, 50.0f);
}

TEST_F(GraphicsTest, FillOrOutlineChoosesThePrimitive) {
    struct Case {
        bool fill;
        void (*draw)();
        ofPrimitiveKind want;
    };
    const Case cases[] = {
        {true, [] { ofCircle(0, 0, 3); }, ofPrimitiveKind::Polygon},
        {false, [] { ofCircle(0, 0, 3); }, ofPrimitiveKind::LineLoop},
        {true, [] { ofRect(0, 0, 7, 7); }, ofPrimitiveKind::Polygon},
        {false, [] { ofRect(0, 0, 7, 7); }, ofPrimitiveKind::LineLoop},
        {true, [] { ofBeginShape(); ofVertex(0, 0); ofVertex(5, 0); ofVertex(5, 5); ofEndShape(true); }, ofPrimitiveKind::Polygon},
        {false, [] { ofBeginShape(); ofVertex(0, 0); ofVertex(5, 0); ofVertex(5, 5); ofEndShape(true); }, ofPrimitiveKind::LineStrip},
    };
    for (const Case& c : cases) {
        if (c.fill) ofFill();
        else ofNoFill();
        // Each draw call must add exactly one primitive.
        size_t before = prims().size();
        c.draw();
        ASSERT_EQ(prims().size(), before + 1);  // a filled shape gets no outline besides
        EXPECT_EQ(last().kind, c.want);
        EXPECT_EQ(last().state.fill, c.fill);
    }
}

TEST_F(GraphicsTest, RectCornersInCornerAndCentreMode) {
    struct Case {
        ofRectMode mode;
        float x, y, w, h;
        std::vector<ofVertex2> corners;
    };
    // Corners run (x0, y0), (x1, y0), (x1, y1), (x0, y1). In centre mode x and y are the middle,
    // so (100, 40, 10, 4) spans 95 to 105 and 38 to 42.
    const Case cases[] = {
        {OF_RECTMODE_CORNER, 310, 210, 660, 300, {{310, 210}, {970, 210}, {970, 510}, {310, 510}}},
        {OF_RECTMODE_CENTER, 0, 0, 7, 7, {{-3.5f, -3.5f}, {3.5f, -3.5f}, {3.5f, 3.5f}, {-3.5f, 3.5f}}},
        {OF_RECTMODE_CENTER, 100, 40, 10, 4, {{95, 38}, {105, 38}, {105, 42}, {95, 42}}},
    };
    ofNoFill();
    for (const Case& c : cases) {
        ofSetRectMode(c.mode);
        ofRect(c.x, c.y, c.w, c.h);
        EXPECT_EQ(last().state.rectMode, c.mode);
        ASSERT_EQ(last().vertices.size(), 4u);
        for (int i = 0; i < 4; ++i) expectNear(last().vertices[i], c.corners[i].x, c.corners[i].y, 0);
    }
}

// Fills and one-pixel rectangle outlines carry the pixels they light, worked
// out against the frame's size and the translation in force; lines, circle
// outlines and wide or smoothed rectangle outlines leave it to the backend.
TEST_F(GraphicsTest, FillsAndThinRectangleOutlinesCarryTheirPixels) {
    ofTranslate(100, 50);
    ofRect(0.5f, 0.5f, 4, 3);  // fill: pixel centres k + 1/8 in [100.5, 104.5) x [50.5, 53.5)
    // The rectangle covers columns 101 to 104 and rows 51 to 53, 4 by 3 pixels like its size, with
    // each upper bound excluded.
    EXPECT_EQ(last().pixels, (std::vector<ofPixelRect>{{101, 51, 105, 54}}));
    ofNoFill();
    ofSetRectMode(OF_RECTMODE_CENTER);
    // A 7-pixel ring centred on pixel 100 spans columns 97 to 103 and rows 47 to 53. The top and
    // bottom rows take the full width, and the sides take the five rows between them, so no pixel
    // appears twice.
    ofRect(0, 0, 7, 7);  // the ring about pixel (100, 50)
    EXPECT_EQ(last().pixels, (std::vector<ofPixelRect>{{97, 47, 104, 48}, {97, 53, 104, 54}, {97, 48, 98, 53},
                                                        {103, 48, 104, 53}}));
    ofSetLineWidth(0.5f);  // still one pixel wide
    ofRect(0, 0, 7, 7);
    EXPECT_EQ(last().pixels.size(), 4u);
    struct Case {
        const char* what;
        void (*draw)();
    };
    // The lambdas that change line width or smoothing restore them, so the next case draws with
    // the fixture's settings.
    const Case lines[] = {
        {"a line", [] { ofLine(0, 0, 9, 9); }},
        {"a circle's outline", [] { ofCircle(5, 5, 3); }},
        {"a rectangle outlined 3 pixels wide", [] { ofSetLineWidth(3); ofRect(0, 0, 7, 7); ofSetLineWidth(1); }},
        {"a smoothed rectangle outline", [] { ofEnableSmoothing(); ofRect(0, 0, 7, 7); ofDisableSmoothing(); }},
        {"an open shape", [] { ofBeginShape(); ofVertex(0, 0); ofVertex(5, 5); ofEndShape(false); }},
    };
    for (const Case& c : lines) {
        c.draw();
        EXPECT_TRUE(last().pixels.empty()) << c.what;
    }
    // A frame's fills are clipped to its size.
    ofBeginFrameRecording(20, 10);
    ofFill();
    ofSetRectMode(OF_RECTMODE_CORNER);
    ofRect(-5, -5, 100, 100);
    EXPECT_EQ(last().pixels, (std::vector<ofPixelRect>{{0, 0, 20, 10}}));
}

TEST_F(GraphicsTest, BezierVertexAppendsTwentySamplesFromTheLastVertex) {
    ofNoFill();
    ofBeginShape();
    ofVertex(0.0f, 0.0f);
    // Control points at the thirds of a straight line: the curve is the line
    // itself at uniform speed, so sample i lies at i/19 of the way.
    ofBezierVertex(19.0f, 38.0f, 38.0f, 76.0f, 57.0f, 114.0f);
    ofEndShape(false);
    const ofPrimitive& p = last();
    // One starting vertex plus 20 samples.
    ASSERT_EQ(p.vertices.size(), 21u);
    expectNear(p.vertices[0], 0.0f, 0.0f, 0);
    expectNear(p.vertices[1], 0.0f, 0.0f, 0);  // the first sample repeats the start
    for (int i = 0; i < 20; ++i) expectNear(p.vertices[1 + i], 3.0f * i, 6.0f * i);
    expectNear(p.vertices[20], 57.0f, 114.0f, 0);  // the last is the end point exactly
}

TEST_F(GraphicsTest, BezierSampleOnACurve) {
    ofNoFill();
    ofBeginShape();
    ofVertex(0.0f, 0.0f);
    // Here y(t) = 300 t (1 - t), which peaks at 75 when t = 0.5.
    ofBezierVertex(0.0f, 100.0f, 100.0f, 100.0f, 100.0f, 0.0f);
    ofEndShape(false);
    const std::vector<ofVertex2>& v = last().vertices;
    ASSERT_EQ(v.size(), 21u);
    // Symmetric curve: samples i and 19 - i mirror about x = 50.
    for (int i = 0; i < 20; ++i) {
        EXPECT_NEAR(v[1 + i].x + v[1 + (19 - i)].x, 100.0f, 1e-3f) << i;
        EXPECT_NEAR(v[1 + i].y, v[1 + (19 - i)].y, 1e-3f) << i;
    }
    // The peak lies between samples 9 and 10 (t = 0.5), at height 75.
    const float t = 9.0f / 19.0f;
    // Sample 10 holds t = 9/19, just short of the peak, so its height is below 75.
    EXPECT_NEAR(v[10].y, 300.0f * t * (1 - t), 1e-3f);
    EXPECT_LT(v[10].y, 75.0f);
}

TEST_F(GraphicsTest, BezierVertexWithoutAStartAppendsNothing) {
    ofNoFill();
    ofBeginShape();
    // No vertex precedes the curve, so it has no start point and is dropped.
    ofBezierVertex(1, 1, 2, 2, 3, 3);
    ofVertex(9.0f, 9.0f);
    ofEndShape(false);
    ASSERT_EQ(last().vertices.size(), 1u);
    expectNear(last().vertices[0], 9.0f, 9.0f, 0);
}

TEST_F(GraphicsTest, EndShapeClosedAppendsCopyOfFirstVertex) {
    for (bool fill : {false, true}) {
        if (fill) ofFill();
        else ofNoFill();
        // The editor's one-segment outline and its mirror image: 40m + 2 vertices.
        ofBeginShape();
        ofVertex(0.0f, -100.0f);
        ofBezierVertex(50.0f, -100.0f, 80.0f, 0.0f, 0.0f, 100.0f);
        ofBezierVertex(-80.0f, 0.0f, -50.0f, -100.0f, -0.0f, -100.0f);
        ofEndShape(true);
        const std::vector<ofVertex2>& v = last().vertices;
        // 1 start vertex, 20 samples per curve, plus the copy of the first vertex that closing
        // adds: 1 + 20 + 20 + 1 = 42.
        ASSERT_EQ(v.size(), 42u);
        expectNear(v.back(), 0.0f, -100.0f, 0);
        // Index 20 holds the first curve's last sample, its end point (0, 100).
        expectNear(v[20], 0.0f, 100.0f, 0);
    }
}

TEST_F(GraphicsTest, EndShapeOpenKeepsVerticesAsGiven) {
    ofNoFill();
    ofBeginShape();
    ofVertex(1, 2);
    ofVertex(3, 4);
    ofEndShape(false);
    ASSERT_EQ(last().vertices.size(), 2u);
    expectNear(last().vertices[1], 3, 4, 0);
}

TEST_F(GraphicsTest, BeginShapeStartsEmpty) {
    ofNoFill();
    ofBeginShape();
    ofVertex(1, 1);
    // The second ofBeginShape discards (1, 1). Closing then adds a copy of (7, 8), giving 2
    // vertices.
    ofBeginShape();
    ofVertex(7, 8);
    ofEndShape(true);
    ASSERT_EQ(last().vertices.size(), 2u);
    expectNear(last().vertices[0], 7, 8, 0);
}

TEST_F(GraphicsTest, PushTranslatePopRestoresTheTranslation) {
    ofTranslate(5.0f, 6.0f);
    ofPushMatrix();
    ofTranslate(640.0f, 360.0f, 0.0f);
    ofLine(1, 2, 3, 4);
    const ofPrimitive inner = last();
    // Translations add up: (5, 6) plus (640, 360) gives (645, 366).
    EXPECT_FLOAT_EQ(inner.state.tx, 645.0f);
    EXPECT_FLOAT_EQ(inner.state.ty, 366.0f);
    // windowVertex applies the translation: (3 + 645, 4 + 366) = (648, 370).
    expectNear(inner.windowVertex(1), 648.0f, 370.0f, 0);
    expectNear(inner.vertices[1], 3.0f, 4.0f, 0);  // vertices stay as passed

    ofPushMatrix();
    ofTranslate(-1000.0f, 0.0f);
    ofPopMatrix();
    ofSetColor(1, 2, 3);  // pop restores the matrix only, not the colour
    ofPopMatrix();
    ofLine(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(last().state.tx, 5.0f);
    EXPECT_FLOAT_EQ(last().state.ty, 6.0f);
    EXPECT_EQ(last().state.color, (ofColorRGBA{1, 2, 3, 255}));

    // With the stack empty, the pop is ignored and the translation stays (5, 6).
    ofPopMatrix();  // nothing pushed: no change
    ofLine(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(last().state.tx, 5.0f);
}

TEST_F(GraphicsTest, NewFrameStartsUntranslated) {
    ofPushMatrix();
    ofTranslate(10, 10);
    // A new frame resets the translation and drops the push made in the previous frame.
    ofBeginFrameRecording(1280, 720);
    ofLine(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(last().state.tx, 0.0f);
    ofPopMatrix();  // the old push went with the old frame
    ofLine(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(last().state.tx, 0.0f);
}

TEST_F(GraphicsTest, BlendingSmoothingAndLineWidthAreRecorded) {
    ofEnableAlphaBlending();
    ofSetLineWidth(0.5f);
    ofRect(0, 0, 1, 1);
    EXPECT_TRUE(last().state.blending);
    EXPECT_FALSE(last().state.smoothing);
    EXPECT_FLOAT_EQ(last().state.lineWidth, 0.5f);
    ofDisableAlphaBlending();
    ofEnableSmoothing();
    ofRect(0, 0, 1, 1);
    EXPECT_FALSE(last().state.blending);
    EXPECT_TRUE(last().state.smoothing);
    ofDisableSmoothing();
    ofRect(0, 0, 1, 1);
    EXPECT_FALSE(last().state.smoothing);
}

TEST_F(GraphicsTest, BitmapTextRecordsTextPositionAndState) {
    ofSetColor(0xCCCCCC);
    ofPushMatrix();
    ofTranslate(3, 4);
    // The text keeps its untranslated position, and the translation is recorded separately in its
    // state.
    ofDrawBitmapString("Viewing END SHAPE!", 1126.0f, 710.0f);
    ofPopMatrix();
    const ofPrimitive& p = last();
    EXPECT_EQ(p.kind, ofPrimitiveKind::Text);
    EXPECT_EQ(p.text, "Viewing END SHAPE!");
    EXPECT_FLOAT_EQ(p.x, 1126.0f);
    EXPECT_FLOAT_EQ(p.y, 710.0f);
    EXPECT_FLOAT_EQ(p.state.tx, 3.0f);
    EXPECT_EQ(p.state.color, (ofColorRGBA{204, 204, 204, 255}));
}

// --- the font

TEST(BitmapFont, TableCoversCodes32To127) {
    // Codes 31, 128 and -1 lie outside the table.
    EXPECT_EQ(ofBitmapGlyph(31), nullptr);
    EXPECT_EQ(ofBitmapGlyph(128), nullptr);
    EXPECT_EQ(ofBitmapGlyph(-1), nullptr);
    for (int code = 32; code <= 127; ++code) EXPECT_NE(ofBitmapGlyph(code), nullptr) << code;
}

// Counts the cells of the glyph that are set.
int setPixels(int code) {
    int n = 0;
    for (int r = 0; r < OF_BITMAP_CELL_ROWS; ++r)
        for (int c = 0; c < OF_BITMAP_CELL_WIDTH; ++c) n += ofBitmapGlyphPixel(code, c, r);
    return n;
}

TEST(BitmapFont, SpaceIsBlankAndPrintablesAreNot) {
    EXPECT_EQ(setPixels(' '), 0);
    for (int code = 33; code <= 126; ++code) EXPECT_GT(setPixels(code), 0) << static_cast<char>(code);
}

TEST(BitmapFont, GlyphsSitOnTheBaseline) {
    // Cell row 10 is the last above the baseline; 'A' stands on it and
    // reaches nothing below, 'g' hangs into the three rows under it.
    auto rowHasInk = [](int code, int row) {
        for (int c = 0; c < OF_BITMAP_CELL_WIDTH; ++c)
            if (ofBitmapGlyphPixel(code, c, row)) return true;
        return false;
    };
    EXPECT_TRUE(rowHasInk('A', OF_BITMAP_ASCENT - 1));
    for (int r = OF_BITMAP_ASCENT; r < OF_BITMAP_CELL_ROWS; ++r) EXPECT_FALSE(rowHasInk('A', r)) << r;
    bool below = false;
    for (int r = OF_BITMAP_ASCENT; r < OF_BITMAP_CELL_ROWS; ++r) below = below || rowHasInk('g', r);
    EXPECT_TRUE(below);
    // Reads outside the cell return false.
    EXPECT_FALSE(ofBitmapGlyphPixel('A', OF_BITMAP_CELL_WIDTH, 5));
    EXPECT_FALSE(ofBitmapGlyphPixel('A', 0, OF_BITMAP_CELL_ROWS));
}

TEST(BitmapFont, GlyphsDiffer) {
    // Takes the first OF_BITMAP_CELL_ROWS bytes of each glyph as a string, so two glyphs compare
    // equal only when all those bytes match.
    auto bits = [](int code) { return std::string(reinterpret_cast<const char*>(ofBitmapGlyph(code)), OF_BITMAP_CELL_ROWS); };
    EXPECT_NE(bits('A'), bits('B'));
    EXPECT_NE(bits('l'), bits('1'));
    EXPECT_NE(bits('O'), bits('0'));
}

TEST(BitmapFont, LayoutAdvancesEightPixels) {
    const auto g = ofBitmapLayout("FPS: 59", 10.0f, 20.0f);
    ASSERT_EQ(g.size(), 7u);
    for (size_t i = 0; i < g.size(); ++i) {
        EXPECT_FLOAT_EQ(g[i].x, 10.0f + 8.0f * i);
        EXPECT_FLOAT_EQ(g[i].y, 20.0f);
    }
    EXPECT_EQ(g[0].code, 'F');
    // Index 4 is the space after the colon.
    EXPECT_EQ(g[4].code, ' ');  // a space takes its 8 pixels
    // 20 characters from W - 170 end 10 pixels from the right edge of 1280.
    const auto view = ofBitmapLayout("Viewing START SHAPE!", 1110.0f, 710.0f);
    // 1110 + 19 · 8 = 1262, and one more 8-pixel advance ends at 1270.
    EXPECT_FLOAT_EQ(view.back().x + OF_BITMAP_ADVANCE, 1270.0f);
}

TEST(BitmapFont, LayoutSkipsCodesOutsideTheTable) {
    struct Case {
        std::string text;
        std::string drawn;
    };
    // Tab, NUL, CR, ESC and the two bytes of UTF-8 é fall outside codes 32 to 127 and are dropped.
    // The backslash and 0x7F are in the table and are kept.
    const Case cases[] = {
        {"a\tb", "ab"},
        {std::string("a\0b", 3), "ab"},
        {"a\rb\x1b" "c", "abc"},
        {"caf\xc3\xa9!", "caf!"},
        {"\\x", "\\x"},
        {"\x7f", "\x7f"},
    };
    for (const Case& c : cases) {
        const auto g = ofBitmapLayout(c.text, 0.0f, 0.0f);
        std::string drawn;
        for (size_t i = 0; i < g.size(); ++i) {
            drawn += static_cast<char>(g[i].code);
            EXPECT_FLOAT_EQ(g[i].x, 8.0f * i) << "skipped codes take no space";
        }
        EXPECT_EQ(drawn, c.drawn);
    }
}

TEST(BitmapFont, LineFeedStartsANewLineBelow) {
    // Each '\n' returns to the starting x and moves down one line height. The empty line between
    // "cd" and "e" puts 'e' three lines below the first.
    const auto g = ofBitmapLayout("ab\ncd\n\ne", 100.0f, 50.0f);
    ASSERT_EQ(g.size(), 5u);
    EXPECT_FLOAT_EQ(g[1].x, 108.0f);
    EXPECT_FLOAT_EQ(g[2].x, 100.0f);
    EXPECT_FLOAT_EQ(g[2].y, 50.0f + OF_BITMAP_LINE_HEIGHT);
    EXPECT_FLOAT_EQ(g[3].x, 108.0f);
    EXPECT_FLOAT_EQ(g[4].x, 100.0f);
    EXPECT_FLOAT_EQ(g[4].y, 50.0f + 3 * OF_BITMAP_LINE_HEIGHT);
}

}  // namespace
