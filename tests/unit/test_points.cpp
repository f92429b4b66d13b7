// The point type's arithmetic: 32-bit results, exact equality, zero divisors.

#include "ofxPoint2f.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// A two-coordinate point starts with z at 0, a copy keeps z, and assigning a base point copies
// only x and y.
TEST(Points, ConstructionCopyAndAssignmentFromTheBase) {
    ofPoint zero;
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_EQ(zero.z, 0.0f);
    ofxPoint2f p(1.5f, -2.0f);
    EXPECT_EQ(p.z, 0.0f);
    p.z = 7.0f;
    ofxPoint2f copy = p;
    EXPECT_EQ(copy.z, 7.0f);
    ofPoint base(3.0f, 4.0f, 9.0f);
    p = base;  // x and y only; z stays
    EXPECT_EQ(p.x, 3.0f);
    EXPECT_EQ(p.y, 4.0f);
    EXPECT_EQ(p.z, 7.0f);
}

// Equality has no tolerance: one nextafter step makes points differ, z is ignored, and a NaN
// coordinate makes even identical-looking points unequal.
TEST(Points, EqualityIsExactOnXAndYAndIgnoresZ) {
    ofxPoint2f a(0.1f, 0.2f), b(0.1f, 0.2f);
    b.z = 5.0f;
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == ofxPoint2f(std::nextafter(0.1f, 1.0f), 0.2f));
    float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(ofxPoint2f(nan, 0.0f) == ofxPoint2f(nan, 0.0f));
}

TEST(Points, ArithmeticRoundsToFloatAndKeepsZeroDivisorsHarmless) {
    ofxPoint2f a(1.0f, 3.0f);
    a += ofxPoint2f(0.1f, 0.2f);
    // The expected values are float expressions, so the component sums must be rounded to 32 bits
    // rather than kept wider.
    EXPECT_EQ(a.x, 1.0f + 0.1f);
    ofxPoint2f d = ofxPoint2f(5.0f, 5.0f) - ofxPoint2f(2.0f, 7.0f);
    EXPECT_EQ(d, ofxPoint2f(3.0f, -2.0f));
    d -= ofxPoint2f(1.0f, 1.0f);
    EXPECT_EQ(d, ofxPoint2f(2.0f, -3.0f));
    d *= ofxPoint2f(2.0f, 0.5f);
    EXPECT_EQ(d, ofxPoint2f(4.0f, -1.5f));

    // Component-wise quotient: a zero divisor leaves that component undivided.
    EXPECT_EQ(ofxPoint2f(6.0f, 8.0f) / ofxPoint2f(0.0f, 2.0f), ofxPoint2f(6.0f, 4.0f));
    // Negative zero also counts as a zero divisor, so y stays 8.
    EXPECT_EQ(ofxPoint2f(6.0f, 8.0f) / ofxPoint2f(3.0f, -0.0f), ofxPoint2f(2.0f, 8.0f));

    EXPECT_EQ(ofxPoint2f(1.0f, -2.0f) * 0.5f, ofxPoint2f(0.5f, -1.0f));
    ofxPoint2f s(0.3f, 0.7f);
    s *= 3.0f;
    EXPECT_EQ(s.x, 0.3f * 3.0f);
    // Dividing by a scalar zero leaves the whole point as it was, and so does /= with zero below.
    EXPECT_EQ(ofxPoint2f(1.0f, 2.0f) / 0.0f, ofxPoint2f(1.0f, 2.0f));
    EXPECT_EQ(ofxPoint2f(1.0f, 2.0f) / 4.0f, ofxPoint2f(0.25f, 0.5f));
    ofxPoint2f q(1.0f, 2.0f);
    q /= 0.0f;
    EXPECT_EQ(q, ofxPoint2f(1.0f, 2.0f));
    q /= 2.0f;
    EXPECT_EQ(q, ofxPoint2f(0.5f, 1.0f));
}

TEST(Points, DistanceIsAFloat) {
    EXPECT_EQ(ofxPoint2f(0.0f, 0.0f).distance(ofxPoint2f(3.0f, 4.0f)), 5.0f);
    EXPECT_EQ(ofxPoint2f(1.0f, 1.0f).distance(ofxPoint2f(1.0f, 1.0f)), 0.0f);
    float d = ofxPoint2f(0.0f, 0.0f).distance(ofxPoint2f(1.0f, 1.0f));
    // The result matches the square root of 2 rounded once to float.
    EXPECT_EQ(d, static_cast<float>(std::sqrt(2.0)));
}
