// Writing and reading a large "SavedShapes.xml": 100 Animation records of
// 1,000 points in each key frame. One save is set against writing the same
// bytes with plain stdio, both timed in the same run, as the ratio counter
// (ratio_fsync: against stdio that also flushes to the disk, as a save does).

#include "ofxXmlSettings.h"
#include "testApp.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

constexpr int kRecords = 100;
constexpr int kPoints = 1000;

// The layout saveAnimation writes, built through the same addon calls.
void addRecord(ofxXmlSettings& xml, int r) {
    xml.addTag("Animation");
    xml.pushTag("Animation", xml.getNumTags("Animation") - 1);
    xml.addTag("Meta");
    xml.setValue("Meta:Date", "5/3/2010", 0);
    xml.setValue("Meta:Time", "9:7:" + std::to_string(r % 60), 0);
    for (int k = 0; k < 2; ++k) {
        xml.addTag("Points");
        xml.pushTag("Points", k);
        for (int i = 0; i < kPoints; ++i) {
            int j = xml.addTag("Point");
            const float u = static_cast<float>(i) / kPoints;
            xml.setValue("Point:x", static_cast<double>(1.5f + 0.5f * std::sin(40.0f * u + r)), j);
            xml.setValue("Point:y", static_cast<double>(3.0f * (2.0f * u - 1.0f) + k), j);
        }
        xml.popTag();
    }
    xml.popTag();
}

// A scratch folder with data/, the working directory for the whole run.
struct Scratch {
    std::string root;
    std::string oldCwd;
    Scratch() {
        oldCwd = std::filesystem::current_path().string();
        std::string tmpl = (std::filesystem::temp_directory_path() / "quillform-bench-XXXXXX").string();
        if (!mkdtemp(&tmpl[0])) std::abort();
        root = tmpl;
        std::filesystem::current_path(root);
        std::filesystem::create_directory("data");
    }
    ~Scratch() {
        std::filesystem::current_path(oldCwd);
        std::filesystem::remove_all(root);
    }
};

struct BigDocument {
    Scratch scratch;
    ofxXmlSettings xml;
    std::string bytes;
    BigDocument() {
        for (int r = 0; r < kRecords; ++r) addRecord(xml, r);
        bytes = xml.toString();
        if (!xml.saveFile("SavedShapes.xml")) std::abort();
    }
};

BigDocument& doc() {
    static BigDocument d;
    return d;
}

// fopen, fwrite, fclose; with durable, also flushed to the disk as a save is.
bool writeWithStdio(const std::string& path, const std::string& bytes, bool durable = false) {
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (durable) ok = std::fflush(f) == 0 && fsync(fileno(f)) == 0 && ok;
    return std::fclose(f) == 0 && ok;
}

void BM_SaveFile(benchmark::State& state) {
    BigDocument& d = doc();
    for (auto _ : state) {
        if (!d.xml.saveFile("SavedShapes.xml")) state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * d.bytes.size()));
}

void BM_PlainStdioWrite(benchmark::State& state) {
    BigDocument& d = doc();
    for (auto _ : state) {
        if (!writeWithStdio("data/plain.xml", d.bytes)) state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * d.bytes.size()));
}

// Both in turn in every iteration, so the ratio sees the same disk and cache.
void BM_SaveAgainstStdio(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    BigDocument& d = doc();
    double save = 0, plain = 0, durable = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        if (!d.xml.saveFile("SavedShapes.xml")) state.SkipWithError("save failed");
        auto t1 = Clock::now();
        if (!writeWithStdio("data/plain.xml", d.bytes)) state.SkipWithError("write failed");
        auto t2 = Clock::now();
        if (!writeWithStdio("data/durable.xml", d.bytes, true)) state.SkipWithError("write failed");
        auto t3 = Clock::now();
        save += std::chrono::duration<double>(t1 - t0).count();
        plain += std::chrono::duration<double>(t2 - t1).count();
        durable += std::chrono::duration<double>(t3 - t2).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["save_ms"] = 1000 * save / n;
    state.counters["stdio_ms"] = 1000 * plain / n;
    state.counters["stdio_fsync_ms"] = 1000 * durable / n;
    state.counters["ratio"] = plain > 0 ? save / plain : 0;
    state.counters["ratio_fsync"] = durable > 0 ? save / durable : 0;
    state.counters["MB"] = d.bytes.size() / 1e6;
}

void BM_LoadFile(benchmark::State& state) {
    doc();
    ofxXmlSettings xml;
    for (auto _ : state) {
        if (!xml.loadFile("SavedShapes.xml")) state.SkipWithError("load failed");
    }
}

// Loading one record of n points into both key frames: linear in n.
void BM_LoadAnimation(benchmark::State& state) {
    Scratch scratch;
    const int n = static_cast<int>(state.range(0));
    {
        ofxXmlSettings xml;
        xml.addTag("Animation");
        xml.pushTag("Animation");
        for (int k = 0; k < 2; ++k) {
            xml.addTag("Points");
            xml.pushTag("Points", k);
            for (int i = 0; i < n; ++i) {
                int j = xml.addTag("Point");
                xml.setValue("Point:x", i * 0.5, j);
                xml.setValue("Point:y", -i * 0.25, j);
            }
            xml.popTag();
        }
        xml.popTag();
        if (!xml.saveFile("SavedShapes.xml")) std::abort();
    }
    testApp app;
    app.xml.loadFile("SavedShapes.xml");
    for (auto _ : state) {
        app.loadAnimation(13371337);
        benchmark::DoNotOptimize(app.endShape.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

}  // namespace

BENCHMARK(BM_LoadAnimation)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainStdioWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveAgainstStdio)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFile)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
