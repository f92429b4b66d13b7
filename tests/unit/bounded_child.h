#pragma once
// Running part of a test in a child process that cannot hang the test or eat
// the machine's memory: killed by an alarm after a few seconds, and (outside
// the sanitizer build, which needs a vast address space of its own) refused
// memory beyond a bound. For code that must neither block nor read without end.

#include "sanitizer_build.h"
#include "support/child_process.h"

#include <csignal>
#include <cstdio>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// The address space the process holds now, in bytes (0 when unknown).
inline rlim_t heldAddressSpace() {
    unsigned long pages = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (f) {
        if (std::fscanf(f, "%lu", &pages) != 1) pages = 0;
        std::fclose(f);
    }
    return static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
}

// What body returned, or what became of the child ("(blocked: ...)" when the
// alarm ended it). body must not use the test framework's assertions; it may
// take addressSpace bytes more than the test process holds.
inline std::string runBounded(const std::function<std::string()>& body, unsigned seconds = 20,
                              rlim_t addressSpace = rlim_t(1) << 30) {
    ChildOutcome c = forkWithReport([&]() -> std::string {
        signal(SIGALRM, SIG_DFL);
        alarm(seconds);
#ifndef QF_UNDER_ASAN
        const rlim_t bound = heldAddressSpace() + addressSpace;
        struct rlimit limit = {bound, bound};
        setrlimit(RLIMIT_AS, &limit);
#else
        (void)addressSpace;
#endif
        try {
            return body();
        } catch (const std::exception& e) {
            return std::string("(threw: ") + e.what() + ")";
        }
    });
    if (!c.forked) return c.report;
    if (WIFSIGNALED(c.status) && WTERMSIG(c.status) == SIGALRM)
        c.report += "(blocked: still running after " + std::to_string(seconds) + " s)";
    else if (!WIFEXITED(c.status) || WEXITSTATUS(c.status) != 0)
        c.report += endedBadly(c.status);
    return c.report;
}
