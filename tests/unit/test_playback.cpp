// Playback: the stage advancing and wrapping in update, and the frame
// interpolated between the two key frames.

#include "headless_fixture.h"
#include "testApp.h"

#include <cstring>
#include <vector>

namespace {

using Shape = std::vector<ofxPoint2f>;

// Compares bit patterns instead of values, so unlike == it tells -0.0 from 0.0; the stage-zero
// test uses it to demand that the start coordinates come back unchanged.
bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class PlaybackTest : public HeadlessTest {
protected:
    // Each test gets its own freshly started app, so values set on one app do not carry into the
    // next test.
    void SetUp() override {
        HeadlessTest::SetUp();
        app = start(new testApp);
    }
    testApp* app = nullptr;
};

// With play on, update adds speed to stage and subtracts 100 only when the sum is above 100, so
// 99.5 + 0.5 stays at 100 and 98 + 3 = 101 becomes 1; speed and play are never changed.
TEST_F(PlaybackTest, UpdateAdvancesAndWrapsOnTheExactSum) {
    struct Case { bool play; float stage, speed, after; };
    const Case cases[] = {
        {false, 42.25f, 0.5f, 42.25f},  // play off: untouched
        {false, 99.9f, 0.1f, 99.9f},
        {true, 0.0f, 0.5f, 0.5f},
        {true, 99.5f, 0.5f, 100.0f},  // exactly 100 does not wrap
        {true, 100.0f, 0.5f, 0.5f},
        {true, 100.0f, 3.0f, 3.0f},
        {true, 98.0f, 3.0f, 1.0f},  // wraps once, no modulo
    };
    for (const Case& c : cases) {
        app->play = c.play;
        app->animationStage = c.stage;
        app->animationSpeed = c.speed;
        window.idle();  // the kit's idle turn calls update
        EXPECT_EQ(app->animationStage, c.after) << c.stage << " + " << c.speed << (c.play ? "" : " (play off)");
        EXPECT_EQ(app->animationSpeed, c.speed);
        EXPECT_EQ(app->play, c.play);
    }
}

// 99.9f + 0.1f rounds to exactly 100.0f as a float, yet update still wraps: the wrap is decided on
// the sum before rounding, and its excess over 100 (about 1.527e-6) becomes the new stage.
TEST_F(PlaybackTest, SumJustAbove100WrapsInsteadOfRoundingTo100) {
    app->play = true;
    app->animationStage = 99.9f;
    app->animationSpeed = 0.1f;
    ASSERT_EQ(99.9f + 0.1f, 100.0f);  // the float sum would stall at 100
    app->update();
    EXPECT_GT(app->animationStage, 0.0f);
    EXPECT_NEAR(app->animationStage, 1.5273690e-6, 1e-12);
}

// Every multiple of 0.5 up to 100 is exact in float, so 200 updates land on 100 with no drift and
// no wrap, and the 201st gives 100.5 - 100 = 0.5.
TEST_F(PlaybackTest, AFullPassAtDefaultSpeedTakes200Updates) {
    app->play = true;
    app->animationStage = 0.0f;
    ASSERT_EQ(app->animationSpeed, 0.5f);
    for (int k = 1; k <= 200; ++k) {
        app->update();
        ASSERT_EQ(app->animationStage, 0.5f * k) << "update " << k;
    }
    app->update();
    EXPECT_EQ(app->animationStage, 0.5f);
}

TEST_F(PlaybackTest, StageZeroGivesTheStartShapeExactly) {
    app->startShape = {{0.1f, -0.3f}, {1.7f, -2.9f}, {-3.3f, 0.7f}, {0.25f, 1.1f}};
    app->endShape = {{5.1f, 2.3f}, {-1.7f, 9.9f}, {3.3f, -0.7f}, {4.0f, -1.1f}};
    const Shape r = app->interpolateShapes(0.0f);
    ASSERT_EQ(r.size(), app->startShape.size());
    for (size_t i = 0; i < r.size(); ++i) {
        EXPECT_TRUE(sameBits(r[i].x, app->startShape[i].x)) << i;
        EXPECT_TRUE(sameBits(r[i].y, app->startShape[i].y)) << i;
    }
}

// The stage is not clamped: with start (0,-1) and end (2,1), stage 200 gives x = 0 + 2 * 200 / 100
// = 4, and stage -50 lands before the start at (-1,-2).
TEST_F(PlaybackTest, StagesBlendAndExtrapolate) {
    app->startShape = {{0, -1}};
    app->endShape = {{2, 1}};
    struct Case { float stage, x, y; };
    for (Case c : {Case{50, 1, 0}, Case{200, 4, 3}, Case{100, 2, 1}, Case{-50, -1, -2}, Case{25, 0.5f, -0.5f}}) {
        const Shape r = app->interpolateShapes(c.stage);
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].x, c.x) << "stage " << c.stage;
        EXPECT_EQ(r[0].y, c.y) << "stage " << c.stage;
    }
}

TEST_F(PlaybackTest, EachCoordinateIsDifferenceTimesStageOver100PlusStart) {
    // Values where the other two orders land on other floats.
    app->startShape = {{0.1f, 0.1f}};
    app->endShape = {{1.3f, -2.2f}};
    const float stage = 33.3f;
    const Shape r = app->interpolateShapes(stage);
    ASSERT_EQ(r.size(), 1u);
    struct Axis { float s, e, got; };
    for (Axis a : {Axis{0.1f, 1.3f, r[0].x}, Axis{0.1f, -2.2f, r[0].y}}) {
        // Volatile rounds every step to float on its own, so the reference is not kept in wider
        // registers or fused; the two ASSERT_NE lines prove these inputs tell the required order
        // apart from scaling the stage first and from weighting the two ends.
        volatile float d = a.e - a.s;
        volatile float prod = d * stage;
        volatile float quot = prod / 100.0f;
        volatile float want = quot + a.s;
        volatile float frac = stage / 100.0f;
        volatile float prod2 = d * frac;
        volatile float scaledFirst = prod2 + a.s;
        volatile float ws = a.s * (1.0f - frac);
        volatile float we = a.e * frac;
        volatile float weighted = ws + we;
        ASSERT_NE(static_cast<float>(want), static_cast<float>(scaledFirst));
        ASSERT_NE(static_cast<float>(want), static_cast<float>(weighted));
        EXPECT_EQ(a.got, static_cast<float>(want)) << a.s << " -> " << a.e;
    }
    EXPECT_EQ(r[0].x, 0.499599934f);
    EXPECT_EQ(r[0].y, -0.665899932f);
}

TEST_F(PlaybackTest, MismatchedOrEmptyKeyFramesAndZ) {
    app->startShape = {{0, -1}, {1, -1}, {1, 1}, {0, 1}};
    app->endShape = {{5, 5}};
    // With key frames of different lengths the result is the start shape point for point, here
    // four points against one.
    Shape r = app->interpolateShapes(50);
    ASSERT_EQ(r.size(), 4u);
    for (size_t i = 0; i < r.size(); ++i) EXPECT_EQ(r[i], app->startShape[i]) << i;

    app->startShape.clear();
    app->endShape.clear();
    EXPECT_TRUE(app->interpolateShapes(50).empty());

    // The start point's z is kept; the key frames themselves are not changed.
    app->startShape = {{0, -1}};
    app->startShape[0].z = 7;
    app->endShape = {{2, 1}};
    app->endShape[0].z = -3;
    r = app->interpolateShapes(50);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].z, 7.0f);
    // Point equality ignores z, so these checks confirm only that x and y of both key frames are
    // untouched.
    EXPECT_EQ(app->startShape[0], ofxPoint2f(0, -1));
    EXPECT_EQ(app->endShape[0], ofxPoint2f(2, 1));
}

}  // namespace
