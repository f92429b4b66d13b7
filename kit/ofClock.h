#pragma once
// The one seam for time: a monotonic millisecond clock, the local calendar
// and clock, and sleeping. The kit's timing, pacing and date queries all go
// through it, so tests can set each part.

#include <cstdint>
#include <ctime>
#include <functional>

struct ofClockSource {
    std::function<uint64_t()> nowMillis;       // monotonic, any epoch
    std::function<std::tm()> localTime;        // calendar and time of day
    std::function<void(uint64_t)> sleepMillis;  // block for that long
};

// The system clock: steady_clock, localtime_r and a real sleep.
ofClockSource ofSystemClock();

// Replace the source (each empty member falls back to the system's).
void ofSetClockSource(const ofClockSource& source);
void ofResetClockSource();

uint64_t ofClockNowMillis();
std::tm ofClockLocalTime();
void ofClockSleepMillis(uint64_t ms);

// A clock for tests: time moves only when told; sleeping advances it.
struct ofManualClock {
    uint64_t millis = 0;
    std::tm calendar{};
    void install();
    void setDate(int year, int month, int day, int hours, int minutes, int seconds);
};
