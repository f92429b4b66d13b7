#pragma once
// Test surroundings: a scratch working directory with an empty data/ folder,
// and standard output switched off for chatty stretches.

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// A fresh folder with an empty data/ inside, made the working directory
// until the object goes; then the folder is removed.
struct ScratchFolder {
    std::string path;
    std::string oldCwd;
    ScratchFolder() {
        char cwd[PATH_MAX];
        oldCwd = getcwd(cwd, sizeof cwd) ? cwd : "/";
        std::string tmpl = baseFolder() + "/quillform-test-XXXXXX";
        if (mkdtemp(&tmpl[0]) && chdir(tmpl.c_str()) == 0 && mkdir("data", 0755) == 0) path = tmpl;
    }
    ~ScratchFolder() {
        if (chdir(oldCwd.c_str()) != 0 || path.empty()) return;
        std::error_code ec;
        // Tests may have made parts read-only; give them back before removing.
        for (auto& e : std::filesystem::recursive_directory_iterator(path, ec))
            std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path, ec);
        if (ec) std::fprintf(stderr, "could not remove %s: %s\n", path.c_str(), ec.message().c_str());
    }
    // Memory-backed when the machine has it: the saves flush every write to
    // disk, and the tests save often.
    static std::string baseFolder() {
        const char* tmp = std::getenv("TMPDIR");
        if (tmp && *tmp) return tmp;
        if (access("/dev/shm", W_OK) == 0) return "/dev/shm";
        return "/tmp";
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
};

// Standard output goes to /dev/null while the object lives.
struct QuietStdout {
    int saved;
    QuietStdout() {
        std::fflush(stdout);
        saved = dup(1);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        close(null);
    }
    ~QuietStdout() {
        std::fflush(stdout);
        dup2(saved, 1);
        close(saved);
    }
    QuietStdout(const QuietStdout&) = delete;
    QuietStdout& operator=(const QuietStdout&) = delete;
};
