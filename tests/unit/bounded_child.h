#pragma once
// Running part of a test in a child process that cannot hang the test or eat
// the machine's memory: killed by an alarm after a few seconds, and (outside
// the sanitizer build, which needs a vast address space of its own) refused
// memory beyond a bound. For code that must neither block nor read without end.

#include "sanitizer_build.h"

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
    std::fflush(nullptr);
    int ends[2];
    if (pipe(ends) != 0) return "(no pipe to the child)";
    pid_t child = fork();
    if (child < 0) return "(no child process)";
    if (child == 0) {
        close(ends[0]);
        signal(SIGALRM, SIG_DFL);
        alarm(seconds);
#ifndef QF_UNDER_ASAN
        const rlim_t bound = heldAddressSpace() + addressSpace;
        struct rlimit limit = {bound, bound};
        setrlimit(RLIMIT_AS, &limit);
#else
        (void)addressSpace;
#endif
        std::string report;
        try {
            report = body();
        } catch (const std::exception& e) {
            report = std::string("(threw: ") + e.what() + ")";
        }
        for (size_t at = 0; at < report.size();) {
            ssize_t n = write(ends[1], report.data() + at, report.size() - at);
            if (n <= 0) _exit(3);
            at += static_cast<size_t>(n);
        }
        _exit(0);
    }
    close(ends[1]);
    std::string report;
    char buf[4096];
    ssize_t n;
    while ((n = read(ends[0], buf, sizeof buf)) > 0) report.append(buf, static_cast<size_t>(n));
    close(ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM)
        report += "(blocked: still running after " + std::to_string(seconds) + " s)";
    else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        report += "(the child ended with status " + std::to_string(status) + ")";
    return report;
}
