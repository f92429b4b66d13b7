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

// Runs body in a forked child and returns what body returned (the child's
// report), or what went wrong with the child. body must not use the test
// framework's assertions: the child's failures would be lost.
inline std::string runInChild(const std::function<std::string()>& body) {
    std::fflush(nullptr);
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return "(no pipe to the child)";
    pid_t child = fork();
    if (child < 0) return "(no child process)";
    if (child == 0) {
        close(pipeEnds[0]);
        std::string report = body();
        const char* p = report.data();
        size_t left = report.size();
        while (left > 0) {
            ssize_t n = write(pipeEnds[1], p, left);
            if (n <= 0) _exit(3);
            p += n;
            left -= static_cast<size_t>(n);
        }
        _exit(0);
    }
    close(pipeEnds[1]);
    std::string report;
    char buf[4096];
    ssize_t n;
    while ((n = read(pipeEnds[0], buf, sizeof buf)) > 0) report.append(buf, static_cast<size_t>(n));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) report += "(the child ended with status " + std::to_string(status) + ")";
    return report;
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
