// In the sanitizer build, the checks the test run relies on are really on and
// really stop a process: a heap overflow, undefined behaviour, a leak and an
// index past a vector's end each end it with the sanitizer's report.
// Other builds compile none of this.

#include "sanitizer_build.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <sys/wait.h>
#include <vector>


namespace {

// Keeps the optimiser from proving the faults away.
template <class T>
T opaque(T v) {
    asm volatile("" : "+r"(v));
    return v;
}

#ifdef QF_UNDER_ASAN

TEST(SanitizerBuild, AHeapOverflowEndsTheProcess) {
    EXPECT_DEATH(
        {
            char* p = new char[8];
            p[opaque(8)] = 1;
            delete[] p;
        },
        "heap-buffer-overflow|insufficient space");
}

TEST(SanitizerBuild, SignedOverflowEndsTheProcess) {
    EXPECT_DEATH(
        {
            volatile int sum = opaque(INT_MAX) + opaque(1);
            std::exit(sum == 0 ? 1 : 0);
        },
        "signed integer overflow");
}

TEST(SanitizerBuild, ALeakFailsTheProcessAtExit) {
    EXPECT_EXIT(
        {
            void* volatile lost = std::malloc(64);
            lost = opaque<void*>(nullptr);
            std::exit(lost ? 1 : 0);
        },
        [](int status) { return !(WIFEXITED(status) && WEXITSTATUS(status) == 0); }, "detected memory leaks");
}

TEST(SanitizerBuild, AnIndexPastTheEndStopsEvenWithinCapacity) {
    EXPECT_DEATH(
        {
            std::vector<int> v;
            v.reserve(16);
            v.push_back(1);
            std::exit(v[opaque(size_t{3})]);
        },
        "size");
}

#endif

}  // namespace
