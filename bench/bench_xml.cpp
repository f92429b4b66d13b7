// Writing and reading "SavedShapes.xml". "S" on fresh documents of 1,000 to
// 100,000 points per key frame (time per point must stay flat); and on a
// large document, 100 Animation records of 1,000 points in each key frame,
// saves and the ways of printing it set against writing the same bytes with
// plain stdio (and with stdio and a flush to disk, as a save flushes), all
// timed in the same iterations, as ratio counters. Start-up's load of a file
// of 216 such records (38.7 MB) set against TinyXML's own LoadFile of it, in
// time and in peak memory (each load alone in a fresh process); the first
// and second "S" after start-up.

#include "ofClock.h"
#include "ofFileUtils.h"
#include "ofxXmlNesting.h"
#include "ofxXmlPrint.h"
#include "ofxXmlSettings.h"
#include "ofxXmlWriteBack.h"
#include "support/child_process.h"
#include "support/scratch_folder.h"
#include "support/stdout_capture.h"
#include "support/xml_reference.h"
#include "testApp.h"
#include "testAppRecord.h"

#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kRecords = 100;
constexpr int kPoints = 1000;

// A record as saveAnimation writes it, through its own steps, stamped
// 5/3/2010 9:7:(r mod 60).
void addRecord(ofxXmlSettings& xml, int r) {
    ofManualClock clock;
    clock.setDate(2010, 3, 5, 9, 7, r % 60);
    clock.install();
    openRecord(xml, "Animation", true);
    ofResetClockSource();
    for (int k = 0; k < 2; ++k) {
        std::vector<ofxPoint2f> points;
        for (int i = 0; i < kPoints; ++i) {
            const float u = static_cast<float>(i) / kPoints;
            points.push_back(ofxPoint2f(1.5f + 0.5f * std::sin(40.0f * u + r), 3.0f * (2.0f * u - 1.0f) + k));
        }
        appendPoints(xml, k, points);
    }
    xml.popTag();
}

// A scratch folder with data/ on the disk (the figures include flushing to
// it, as saves do), the working directory while it lives.
struct Scratch : ScratchFolder {
    Scratch() : ScratchFolder(onDisk, "quillform-bench") {
        if (path.empty()) std::abort();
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

// Key frames of n points each, along a wavy closed curve.
void outline(testApp& app, int n) {
    app.startShape.clear();
    app.endShape.clear();
    for (int i = 0; i < n; ++i) {
        const float u = static_cast<float>(i) / n;
        app.startShape.push_back(ofxPoint2f(std::cos(6.2831853f * u) * (1.5f + 0.1f * std::sin(50.0f * u)),
                                            std::sin(6.2831853f * u)));
        app.endShape.push_back(ofxPoint2f(app.startShape.back().y, -app.startShape.back().x));
    }
}

// Side by side in every iteration, so the ratios see the same disk and cache:
// "S" on the large document (one more record of 1,000 points appended,
// printed, the whole file written); a save after a change to the first record
// (the whole document printed anew); and the same bytes written with stdio,
// without and with a flush to disk.
void BM_SaveAgainstStdio(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    doc();
    testApp app;
    app.xml.loadFile("SavedShapes.xml");
    outline(app, kPoints);
    double press = 0, reprint = 0, plain = 0, durable = 0;
    size_t bytes = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        {
            QuietStdout quiet;  // saveAnimation prints its line
            app.saveAnimation();
        }
        auto t1 = Clock::now();
        state.PauseTiming();
        app.xml.pushTag("Animation", 0);
        app.xml.setValue("Meta:Time", "9:7:" + std::to_string(state.iterations() % 60), 0);
        app.xml.popTag();
        const std::string text = app.xml.toString();
        bytes = text.size();
        app.xml.pushTag("Animation", 0);
        app.xml.setValue("Meta:Time", "9:7:" + std::to_string((state.iterations() + 1) % 60), 0);
        app.xml.popTag();
        state.ResumeTiming();
        auto t2 = Clock::now();
        if (!app.xml.saveFile("SavedShapes.xml")) state.SkipWithError("save failed");
        auto t3 = Clock::now();
        if (!writeWithStdio("data/plain.xml", text)) state.SkipWithError("write failed");
        auto t4 = Clock::now();
        if (!writeWithStdio("data/durable.xml", text, true)) state.SkipWithError("write failed");
        auto t5 = Clock::now();
        press += std::chrono::duration<double>(t1 - t0).count();
        reprint += std::chrono::duration<double>(t3 - t2).count();
        plain += std::chrono::duration<double>(t4 - t3).count();
        durable += std::chrono::duration<double>(t5 - t4).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["S_ms"] = 1000 * press / n;
    state.counters["reprint_ms"] = 1000 * reprint / n;
    state.counters["stdio_ms"] = 1000 * plain / n;
    state.counters["stdio_fsync_ms"] = 1000 * durable / n;
    state.counters["S_ratio_fsync"] = durable > 0 ? press / durable : 0;
    state.counters["reprint_ratio_fsync"] = durable > 0 ? reprint / durable : 0;
    state.counters["reprint_ratio"] = plain > 0 ? reprint / plain : 0;
    state.counters["MB"] = bytes / 1e6;
}

// The ways of printing the whole large document and writing it to disk,
// side by side in every iteration with writing the same bytes with stdio and
// a flush: TinyXML's file printer straight into the file (as saves printed
// before), the file printer into memory then one write, and the in-memory
// printer then one write (what a save does for what it has not printed yet).
void BM_PrintersSideBySide(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    BigDocument& d = doc();
    TiXmlDocument tree;
    parseAsLoaded(tree, d.bytes);
    auto writeDurably = [](const std::string& path, const char* data, size_t size) {
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        bool ok = fd >= 0 && write(fd, data, size) == static_cast<ssize_t>(size) && fsync(fd) == 0;
        return close(fd) == 0 && ok;
    };
    double toFile = 0, toMemory = 0, inMemory = 0, durable = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        FILE* f = std::fopen("data/file_printer.xml", "w");
        tree.Print(f);
        bool ok = std::fflush(f) == 0 && fsync(fileno(f)) == 0;
        ok = std::fclose(f) == 0 && ok;
        auto t1 = Clock::now();
        const std::string viaMemory = filePrinted(tree);
        ok = writeDurably("data/memstream.xml", viaMemory.data(), viaMemory.size()) && ok;
        auto t2 = Clock::now();
        const std::string printed = ofxXmlPrint(tree);
        ok = writeDurably("data/in_memory.xml", printed.data(), printed.size()) && ok;
        auto t3 = Clock::now();
        ok = writeWithStdio("data/durable.xml", d.bytes, true) && ok;
        auto t4 = Clock::now();
        if (!ok || printed != d.bytes) state.SkipWithError("write failed or printed otherwise");
        toFile += std::chrono::duration<double>(t1 - t0).count();
        toMemory += std::chrono::duration<double>(t2 - t1).count();
        inMemory += std::chrono::duration<double>(t3 - t2).count();
        durable += std::chrono::duration<double>(t4 - t3).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["file_printer_ms"] = 1000 * toFile / n;
    state.counters["memstream_ms"] = 1000 * toMemory / n;
    state.counters["in_memory_ms"] = 1000 * inMemory / n;
    state.counters["stdio_fsync_ms"] = 1000 * durable / n;
    state.counters["file_printer_ratio"] = toFile / durable;
    state.counters["memstream_ratio"] = toMemory / durable;
    state.counters["in_memory_ratio"] = inMemory / durable;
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
        openRecord(xml, "Animation", true);
        std::vector<ofxPoint2f> points;
        for (int i = 0; i < n; ++i) points.push_back(ofxPoint2f(i * 0.5f, -i * 0.25f));
        for (int k = 0; k < 2; ++k) appendPoints(xml, k, points);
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

// One "S" on a fresh document with key frames of n points: the record built
// through the addon, printed and written to disk. Per point saved (2n) it
// must stay flat as n grows. append_ns_per_point: building the record's
// points alone (the save's own appendPoints), timed apart in the same iterations.
void BM_SaveAnimation(benchmark::State& state) {
    Scratch scratch;
    const int n = static_cast<int>(state.range(0));
    std::unique_ptr<testApp> app;
    double appendSeconds = 0, saveSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        app.reset();  // the last document goes untimed
        app.reset(new testApp);
        outline(*app, n);
        {
            // The same points appended once more, untimed in the total, for the append share.
            ofxXmlSettings xml;
            auto t0 = std::chrono::steady_clock::now();
            appendPoints(xml, 0, app->startShape);
            appendPoints(xml, 1, app->endShape);
            appendSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        }
        {
            QuietStdout quiet;  // saveAnimation prints its line
            state.ResumeTiming();
            auto t0 = std::chrono::steady_clock::now();
            app->saveAnimation();
            saveSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    const double points = 2.0 * n * static_cast<double>(state.iterations());
    state.counters["ns_per_point"] = 1e9 * saveSeconds / points;
    state.counters["append_ns_per_point"] = 1e9 * appendSeconds / points;
}

}  // namespace

BENCHMARK(BM_SaveAnimation)->Arg(1000)->Arg(10000)->Arg(100000)->MinTime(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAnimation)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainStdioWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveAgainstStdio)->MinTime(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintersSideBySide)->MinTime(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFile)->Unit(benchmark::kMillisecond);

namespace {

// A file of n records of 1,000 points as the editor saves them, made once
// per n in its own scratch folder on the disk: data/SavedShapes.xml there.
struct StartUpFile {
    Scratch scratch;
    std::string path, bytes;
    explicit StartUpFile(int records) {
        ofxXmlSettings xml;
        for (int r = 0; r < records; ++r) addRecord(xml, r);
        bytes = xml.toString();
        if (!xml.saveFile("SavedShapes.xml")) std::abort();
        path = scratch.path + "/data/SavedShapes.xml";
    }
};

StartUpFile& startUpFile(int records) {
    static std::unique_ptr<StartUpFile> files[2];
    std::unique_ptr<StartUpFile>& f = files[records == 100 ? 0 : 1];
    // Made from a folder that outlives it, which it goes back to when removed.
    if (!f && chdir(ScratchFolder::base(ScratchFolder::onDisk).c_str()) == 0) f.reset(new StartUpFile(records));
    if (!f) std::abort();
    if (chdir(f->scratch.path.c_str()) != 0) std::abort();
    return *f;
}

double seconds(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// Start-up's load and TinyXML's LoadFile of the same file, side by side in
// every iteration (each document made and destroyed outside the timing).
void BM_LoadAgainstTinyXml(benchmark::State& state) {
    StartUpFile& f = startUpFile(static_cast<int>(state.range(0)));
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        {
            std::unique_ptr<ofxXmlSettings> xml(new ofxXmlSettings);
            auto t0 = std::chrono::steady_clock::now();
            if (!xml->loadFile("SavedShapes.xml")) state.SkipWithError("load failed");
            ours += seconds(t0);
        }
        {
            std::unique_ptr<TiXmlDocument> doc(new TiXmlDocument);
            auto t0 = std::chrono::steady_clock::now();
            if (!doc->LoadFile(f.path.c_str())) state.SkipWithError("TinyXML's load failed");
            theirs += seconds(t0);
        }
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["load_ms"] = 1000 * ours / n;
    state.counters["tinyxml_ms"] = 1000 * theirs / n;
    state.counters["ratio"] = ours / theirs;
    state.counters["MB"] = f.bytes.size() / 1e6;
}

// Where start-up's load spends the time beyond TinyXML's, side by side in
// every iteration on the same file: TinyXML's LoadFile; reading the file and
// parsing it as start-up does, with the nesting guard first ("parse"); that
// and the quick check that the text is its own print ("check"); that and
// the print made and compared instead ("print"); that and the file's bytes
// taken in on the same thread ("hash"); and the document's print made and
// read a second time, as the check did before ("reparse").
void BM_LoadShares(benchmark::State& state) {
    StartUpFile& f = startUpFile(static_cast<int>(state.range(0)));
    double t[6] = {};
    for (auto _ : state) {
        {
            std::unique_ptr<TiXmlDocument> doc(new TiXmlDocument);
            auto t0 = std::chrono::steady_clock::now();
            doc->LoadFile(f.path.c_str());
            t[0] += seconds(t0);
        }
        for (int k = 1; k <= 5; ++k) {
            std::unique_ptr<TiXmlDocument> doc(new TiXmlDocument);
            auto t0 = std::chrono::steady_clock::now();
            // Read as the loader reads: into room for the terminator, parsed where it lies.
            std::string text;
            {
                std::ifstream in(f.path, std::ios::binary | std::ios::ate);
                text.reserve(static_cast<size_t>(in.tellg()) + 4);
                text.resize(static_cast<size_t>(in.tellg()));
                in.seekg(0);
                in.read(&text[0], static_cast<std::streamsize>(text.size()));
            }
            if (xmlNestingDepth(text, ofxXmlSettings::MAX_NESTING) > ofxXmlSettings::MAX_NESTING) std::abort();
            const size_t length = text.size();
            text.append(4, '\0');
            doc->Parse(text.c_str());
            text.resize(length);
            bool same = true;
            if (k == 2 || k == 4) same = ofxXmlPrintsAsRead(*doc, "", text);
            if (k == 3) same = ofxXmlPrint(*doc) == text;
            if (k == 4) benchmark::DoNotOptimize(ofFileBytesOf(text));
            if (k == 5) same = ofxXmlWritesBackAsRead(*doc, ofxXmlPrint(*doc));
            if (!same) state.SkipWithError("not its own print");
            t[k] += seconds(t0);
        }
    }
    const double n = static_cast<double>(state.iterations());
    const char* names[] = {"tinyxml_ms", "parse_ms", "check_ms", "print_ms", "hash_ms", "reparse_ms"};
    for (int k = 0; k < 6; ++k) state.counters[names[k]] = 1000 * t[k] / n;
    for (int k = 1; k < 6; ++k) state.counters[std::string(names[k]).substr(0, std::strlen(names[k]) - 3) + "_ratio"] = t[k] / t[0];
}

// A process's resident memory, from /proc/self/status (kB): the field named
// VmRSS (now) or VmHWM (its peak so far).
long statusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.compare(0, std::strlen(field), field) == 0) return std::atol(line.c_str() + std::strlen(field) + 1);
    return -1;
}

// In a fresh process (this program run again): the peak resident memory a
// load of path adds, in kB. which: "editor" (start-up's load) or "tinyxml".
long peakOfLoad(const std::string& which, const std::string& path) {
    int ends[2];
    if (pipe(ends) != 0) return -1;
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        dup2(ends[1], 1);
        close(ends[0]);
        close(ends[1]);
        execl("/proc/self/exe", "bench_xml", "--peak-of-load", which.c_str(), path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ends[1]);
    const std::string out = readAllFrom(ends[0]);
    close(ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? std::atol(out.c_str()) : -1;
}

// The child's side: the load, then its peak less what the process held before.
int measurePeakOfLoad(const std::string& which, const std::string& path) {
    const std::string folder = path.substr(0, path.rfind("/data/"));
    if (chdir(folder.c_str()) != 0) return 2;
    const long before = statusKb("VmRSS:");
    bool ok;
    if (which == "editor") {
        QuietStdout quiet;
        ofxXmlSettings xml;
        ok = xml.loadFile("SavedShapes.xml");
        ok = ok && statusKb("VmHWM:") > 0;  // measured while the document lives
    } else {
        TiXmlDocument doc;
        ok = doc.LoadFile(path.c_str());
    }
    std::printf("%ld\n", statusKb("VmHWM:") - before);
    return ok ? 0 : 1;
}

// Peak memory (resident, VmHWM of a fresh process less its resident memory
// just before the load) of start-up's load and of TinyXML's LoadFile.
void BM_LoadPeakMemory(benchmark::State& state) {
    StartUpFile& f = startUpFile(static_cast<int>(state.range(0)));
    long ours = 0, theirs = 0;
    for (auto _ : state) {
        ours = peakOfLoad("editor", f.path);
        theirs = peakOfLoad("tinyxml", f.path);
        if (ours <= 0 || theirs <= 0) state.SkipWithError("a measuring process failed");
    }
    state.counters["peak_MB"] = ours / 1024.0;
    state.counters["tinyxml_peak_MB"] = theirs / 1024.0;
    state.counters["ratio"] = theirs > 0 ? static_cast<double>(ours) / theirs : 0;
    state.counters["file_MB"] = f.bytes.size() / 1e6;
}

// The first "S" after start-up on 100 records, and the second, each set
// against writing the same bytes with stdio and a flush in the same
// iteration. The file is put back and read anew (untimed) every iteration.
// writer_hash_ms: ofFileBytesOf of what the save wrote, the hash the writer
// no longer takes for a file it replaced whole (its record is the content);
// replace_ms: the writer given the same bytes without asking for that record.
void BM_FirstSaveAfterStartUp(benchmark::State& state) {
    StartUpFile& f = startUpFile(100);
    double first = 0, second = 0, durableFirst = 0, durableSecond = 0, hash = 0, replace = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!writeWithStdio("data/SavedShapes.xml", f.bytes, true)) std::abort();
        std::unique_ptr<testApp> app(new testApp);
        app->xml.loadFile("SavedShapes.xml");
        outline(*app, kPoints);
        state.ResumeTiming();
        for (int k = 0; k < 2; ++k) {
            auto t0 = std::chrono::steady_clock::now();
            {
                QuietStdout quiet;
                app->saveAnimation();
            }
            (k == 0 ? first : second) += seconds(t0);
            const std::string text = app->xml.toString();
            t0 = std::chrono::steady_clock::now();
            if (!writeWithStdio("data/durable.xml", text, true)) state.SkipWithError("write failed");
            (k == 0 ? durableFirst : durableSecond) += seconds(t0);
            t0 = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(ofFileBytesOf(text));
            hash += seconds(t0);
            t0 = std::chrono::steady_clock::now();
            if (!ofReplaceFileContent("data/replaced.xml", text)) state.SkipWithError("replace failed");
            replace += seconds(t0);
        }
        state.PauseTiming();
        app.reset();
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["first_S_ms"] = 1000 * first / n;
    state.counters["second_S_ms"] = 1000 * second / n;
    state.counters["stdio_fsync_ms"] = 1000 * (durableFirst + durableSecond) / (2 * n);
    state.counters["first_ratio"] = first / durableFirst;
    state.counters["second_ratio"] = second / durableSecond;
    state.counters["writer_hash_ms"] = 1000 * hash / (2 * n);
    state.counters["replace_ms"] = 1000 * replace / (2 * n);
    state.counters["replace_ratio"] = replace / (durableFirst + durableSecond);
}

}  // namespace

BENCHMARK(BM_LoadAgainstTinyXml)->Arg(216)->Unit(benchmark::kMillisecond)->MinTime(5);
BENCHMARK(BM_LoadShares)->Arg(216)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadPeakMemory)->Arg(216)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstSaveAfterStartUp)->Unit(benchmark::kMillisecond)->MinTime(3);

// "--peak-of-load editor|tinyxml <file>": one load in this fresh process,
// its peak memory printed (see peakOfLoad); else the benchmarks.
int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--peak-of-load") == 0) return measurePeakOfLoad(argv[2], argv[3]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
