/*
 * Thin wrappers over the clock: elapsed time is measured from a start stamp taken on first use and
 * moved by the reset, calendar parts come from the local time, and numbers, data paths and the
 * random seed are derived here.
 */
#include "ofUtils.h"

#include "ofClock.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {
uint64_t& startMillis() {
    static uint64_t start = ofClockNowMillis();
    return start;
}
}  // namespace

int ofGetElapsedTimeMillis() { return static_cast<int>(ofClockNowMillis() - startMillis()); }
float ofGetElapsedTimef() { return ofGetElapsedTimeMillis() / 1000.0f; }
void ofResetElapsedTimeCounter() { startMillis() = ofClockNowMillis(); }

std::tm ofGetLocalTime() { return ofClockLocalTime(); }
// struct tm counts years from 1900 and months from 0, hence the offsets.
int ofGetYear() { return ofClockLocalTime().tm_year + 1900; }
int ofGetMonth() { return ofClockLocalTime().tm_mon + 1; }
int ofGetDay() { return ofClockLocalTime().tm_mday; }
int ofGetHours() { return ofClockLocalTime().tm_hour; }
int ofGetMinutes() { return ofClockLocalTime().tm_min; }
int ofGetSeconds() { return ofClockLocalTime().tm_sec; }

std::string ofToString(int value) { return std::to_string(value); }

std::string ofToString(double value, int precision) {
    if (precision < 0) precision = 0;
    // Measured first with no buffer, so 3.14159 at precision 2 gives n = 4; one more byte holds
    // the terminator, and the resize leaves "3.14".
    int n = std::snprintf(nullptr, 0, "%.*f", precision, value);
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(&out[0], out.size(), "%.*f", precision, value);
    out.resize(static_cast<size_t>(n));
    return out;
}

std::string ofToDataPath(const std::string& path) { return "data/" + path; }

void ofSeedRandom() { std::srand(static_cast<unsigned>(ofClockNowMillis())); }
