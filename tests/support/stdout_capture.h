#pragma once
// Standard output taken from the process's descriptor 1 while an object
// lives: into a temporary file to be read back, or into /dev/null. Works
// below any library (printf, puts, a child's inherited descriptor) and needs
// no test framework, so fuzz targets and benchmarks use it too.

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace stdout_detail {

// Points descriptor 1 at fd; returns a copy of what it was, or -1.
inline int redirectStdout(int fd) {
    std::fflush(stdout);
    int saved = dup(1);
    if (saved >= 0 && fd >= 0) dup2(fd, 1);
    return saved;
}

inline void restoreStdout(int saved) {
    if (saved < 0) return;
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
}

}  // namespace stdout_detail

// What is written to standard output until text() is called.
class CapturedStdout {
public:
    CapturedStdout() : file_(std::tmpfile()) { saved_ = stdout_detail::redirectStdout(file_ ? fileno(file_) : -1); }
    ~CapturedStdout() {
        stop();
        if (file_) std::fclose(file_);
    }

    // Ends the capture (the first call) and gives everything written.
    std::string text() {
        stop();
        std::string out;
        if (!file_) return "(standard output could not be captured)";
        std::rewind(file_);
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, file_)) > 0) out.append(buf, n);
        return out;
    }

    CapturedStdout(const CapturedStdout&) = delete;
    CapturedStdout& operator=(const CapturedStdout&) = delete;

private:
    void stop() {
        stdout_detail::restoreStdout(saved_);
        saved_ = -1;
    }
    std::FILE* file_;
    int saved_ = -1;
};

// Standard output written while f runs.
template <class F>
std::string stdoutOf(F&& f) {
    CapturedStdout out;
    f();
    return out.text();
}

// Standard output goes nowhere while the object lives (for stretches that
// print on every event).
class QuietStdout {
public:
    QuietStdout() {
        int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        saved_ = stdout_detail::redirectStdout(null);
        if (null >= 0) close(null);
    }
    ~QuietStdout() { stdout_detail::restoreStdout(saved_); }
    QuietStdout(const QuietStdout&) = delete;
    QuietStdout& operator=(const QuietStdout&) = delete;

private:
    int saved_;
};
