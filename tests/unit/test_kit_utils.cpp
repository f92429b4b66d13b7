// Time, calendar and text through the clock seam.

#include "ofClock.h"
#include "ofUtils.h"

#include <gtest/gtest.h>

TEST(KitUtils, CalendarAndElapsedTimeComeFromTheClockSeam) {
    ofManualClock clock;
    clock.millis = 5000;
    clock.setDate(2010, 12, 31, 23, 59, 5);
    clock.install();
    // Resetting after install starts the counter at the manual clock's 5000 ms, so adding 250
    // reads back as 250 elapsed, not 5250.
    ofResetElapsedTimeCounter();
    clock.millis += 250;
    EXPECT_EQ(ofGetElapsedTimeMillis(), 250);
    EXPECT_EQ(ofGetYear(), 2010);
    EXPECT_EQ(ofGetMonth(), 12);
    EXPECT_EQ(ofGetDay(), 31);
    EXPECT_EQ(ofGetHours(), 23);
    EXPECT_EQ(ofGetMinutes(), 59);
    EXPECT_EQ(ofGetSeconds(), 5);
    // Puts the clock source back so that later tests do not read this manual clock.
    ofResetClockSource();
}

TEST(KitUtils, NumberToText) {
    EXPECT_EQ(ofToString(59.5, 7), "59.5000000");
    EXPECT_EQ(ofToString(-3), "-3");
    // 1e20 comes out in fixed notation with all twenty-one digits before the point, not in
    // exponent form.
    EXPECT_EQ(ofToString(1e20, 2), "100000000000000000000.00");
    EXPECT_EQ(ofToDataPath("SavedShapes.xml"), "data/SavedShapes.xml");
}
