#pragma once
// What every fuzz target shares: a scratch working directory with data/ on a
// memory-backed file system for the whole run, standard output off, and a
// loud stop when a checked property fails (libFuzzer keeps the input that
// did it).

#include "support/file_bytes.h"
#include "support/scratch_folder.h"
#include "support/stdout_capture.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzzenv {

// The run's folder, made at the first call and removed when the run ends.
inline const ScratchFolder& scratchFolder() {
    static ScratchFolder folder(ScratchFolder::inMemory, "quillform-fuzz");
    return folder;
}

inline void enterScratchFolder() {
    if (scratchFolder().path.empty()) {
        std::fprintf(stderr, "fuzz: no scratch folder in %s\n", ScratchFolder::base(ScratchFolder::inMemory).c_str());
        std::abort();
    }
    // The editor's console lines would drown the fuzzer's own.
    static QuietStdout quiet;
}

// Empties data/ between inputs.
inline void clearData() { scratchFolder().emptyData(); }

inline void writeFile(const std::string& path, const void* data, size_t size) {
    if (!writeBytes(path, data, size)) std::abort();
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
