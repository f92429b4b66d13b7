#pragma once
// Running part of a test in a child process, for what must not touch the
// test process itself: a lower identity, a file size limit, a mount
// namespace of its own.

#include <cstdio>
#include <functional>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

// Everything left to read from fd, until its end.
inline std::string readAllFrom(int fd) {
    std::string out;
    char buf[4096];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
    return out;
}

// What a child made of body: its report and how it ended.
struct ChildOutcome {
    std::string report;
    int status = 0;  // as waitpid gives it
    bool forked = false;
};

// Runs body in a forked child; its report comes back through a pipe.
inline ChildOutcome forkWithReport(const std::function<std::string()>& body) {
    ChildOutcome outcome;
    std::fflush(nullptr);
    int ends[2];
    if (pipe(ends) != 0) {
        outcome.report = "(no pipe to the child)";
        return outcome;
    }
    pid_t child = fork();
    if (child < 0) {
        close(ends[0]);
        close(ends[1]);
        outcome.report = "(no child process)";
        return outcome;
    }
    if (child == 0) {
        close(ends[0]);
        const std::string report = body();
        for (size_t at = 0; at < report.size();) {
            ssize_t n = write(ends[1], report.data() + at, report.size() - at);
            if (n <= 0) _exit(3);
            at += static_cast<size_t>(n);
        }
        _exit(0);
    }
    close(ends[1]);
    outcome.forked = true;
    outcome.report = readAllFrom(ends[0]);
    close(ends[0]);
    waitpid(child, &outcome.status, 0);
    return outcome;
}

inline std::string endedBadly(int status) {
    return "(the child ended with status " + std::to_string(status) + ")";
}

// Runs body in a forked child and returns what body returned (the child's
// report), or what went wrong with the child. body must not use the test
// framework's assertions: the child's failures would be lost.
inline std::string runInChild(const std::function<std::string()>& body) {
    ChildOutcome c = forkWithReport(body);
    if (c.forked && (!WIFEXITED(c.status) || WEXITSTATUS(c.status) != 0)) c.report += endedBadly(c.status);
    return c.report;
}

// The same in a mount namespace of the child's own, every mount private to
// it: what body mounts goes when the child ends, and the machine's mounts
// are never touched. Takes root.
inline std::string runWithOwnMounts(const std::function<std::string()>& body) {
    return runInChild([&body]() -> std::string {
        if (unshare(CLONE_NEWNS) != 0) return "(no mount namespace of its own)";
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return "(the mounts cannot be made private)";
        return body();
    });
}
