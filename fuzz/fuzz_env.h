#pragma once
// What every fuzz target shares: a scratch working directory with data/ on a
// memory-backed file system, standard output off, and a loud stop when a
// checked property fails (libFuzzer keeps the input that did it).

#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fuzzenv {

inline void enterScratchFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string base = tmp && *tmp ? tmp : (access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp");
    std::string tmpl = base + "/quillform-fuzz-XXXXXX";
    if (!mkdtemp(&tmpl[0]) || chdir(tmpl.c_str()) != 0 || mkdir("data", 0755) != 0) {
        std::fprintf(stderr, "fuzz: no scratch folder in %s\n", base.c_str());
        std::abort();
    }
    // The editor's console lines would drown the fuzzer's own.
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    close(null);
}

// Empties data/ between inputs.
inline void clearData() {
    DIR* d = opendir("data");
    if (!d) return;
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name != "." && name != "..") unlink(("data/" + name).c_str());
    }
    closedir(d);
}

inline void writeFile(const std::string& path, const void* data, size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
}

[[noreturn]] inline void fail(const char* what) {
    std::fprintf(stderr, "fuzz: property broken: %s\n", what);
    std::fflush(stderr);
    std::abort();
}

#define FUZZ_CHECK(cond)                       \
    do {                                       \
        if (!(cond)) ::fuzzenv::fail(#cond);   \
    } while (0)

}  // namespace fuzzenv
