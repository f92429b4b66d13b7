/*
 * Holds one process-wide clock source that every time query and sleep goes through. It starts as
 * the system clock, can be replaced member by member, and can be reset. ofManualClock installs
 * lambdas bound to its own fields, so tests move time by writing millis or by sleeping.
 */
#include "ofClock.h"

#include <chrono>
#include <thread>

namespace {
ofClockSource& current() {
    // Built on first use, so the system clock is in place before any query even if
    // ofSetClockSource was never called.
    static ofClockSource source = ofSystemClock();
    return source;
}
}  // namespace

ofClockSource ofSystemClock() {
    ofClockSource s;
    s.nowMillis = [] {
        using namespace std::chrono;
        return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    };
    s.localTime = [] {
        std::time_t t = std::time(nullptr);
        std::tm out{};
        localtime_r(&t, &out);
        return out;
    };
    s.sleepMillis = [](uint64_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
    return s;
}

void ofSetClockSource(const ofClockSource& source) {
    ofClockSource sys = ofSystemClock();
    // Each empty member takes the system's, so a source that sets only nowMillis still sleeps and
    // reads the calendar for real.
    current().nowMillis = source.nowMillis ? source.nowMillis : sys.nowMillis;
    current().localTime = source.localTime ? source.localTime : sys.localTime;
    current().sleepMillis = source.sleepMillis ? source.sleepMillis : sys.sleepMillis;
}

void ofResetClockSource() { current() = ofSystemClock(); }

uint64_t ofClockNowMillis() { return current().nowMillis(); }
std::tm ofClockLocalTime() { return current().localTime(); }
void ofClockSleepMillis(uint64_t ms) { current().sleepMillis(ms); }

void ofManualClock::install() {
    ofClockSource s;
    // The lambdas capture this, so the clock object must outlive its installation, until
    // ofResetClockSource or another source replaces it.
    s.nowMillis = [this] { return millis; };
    s.localTime = [this] { return calendar; };
    // Sleeping returns at once and moves the clock forward, so pacing code that sleeps 16 ms sees
    // millis grow by exactly 16.
    s.sleepMillis = [this](uint64_t ms) { millis += ms; };
    ofSetClockSource(s);
}

void ofManualClock::setDate(int year, int month, int day, int hours, int minutes, int seconds) {
    // Zeroing first leaves weekday, day of year and DST at 0; they are not derived from the date.
    calendar = std::tm{};
    // std::tm counts years from 1900 and months from 0, so month 1 becomes tm_mon 0.
    calendar.tm_year = year - 1900;
    calendar.tm_mon = month - 1;
    calendar.tm_mday = day;
    calendar.tm_hour = hours;
    calendar.tm_min = minutes;
    calendar.tm_sec = seconds;
}
