#pragma once
// The XML files the tests and fuzzers hold (fixtures and seed records), for
// checks that must agree with TinyXML on every one of them.

#include "support/file_bytes.h"

#include <filesystem>
#include <string>
#include <vector>

struct CorpusFile {
    std::string path;
    std::string text;
};

inline std::vector<CorpusFile> xmlCorpusFiles() {
    const std::string root = QF_SOURCE_DIR;
    std::vector<CorpusFile> files;
    for (const char* dir : {"/tests/unit/fixtures", "/tests/unit/fixtures/hostile", "/fuzz/corpus/fuzz_saved_shapes",
                            "/fuzz/corpus/fuzz_xml_ops"}) {
        for (auto& e : std::filesystem::directory_iterator(root + dir)) {
            if (!e.is_regular_file() || e.path().extension() == ".h") continue;
            files.push_back({e.path().string(), readBytes(e.path().string())});
        }
    }
    return files;
}
