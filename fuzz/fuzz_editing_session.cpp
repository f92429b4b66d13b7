// A whole editing session on a fuzzed "SavedShapes.xml": the file set up as
// a plain file, a file with a second (hard) name, a symbolic link to it, a
// dangling link or no file; then keys, presses, drags, panel clicks, saves,
// saves under a file size limit, changes to the file behind the editor's
// back and restarts.
//
// Input: one byte for the set-up, one for the number of actions (at most
// kMaxActions), four bytes per action, then the file's content.
//
// Checked after every action: both key frames keep one count and the cursor
// is at the document; the folders hold nothing but the files, their
// ".unreadable-<n>" copies, the ".backup-<n>" copies a rewrite in place
// keeps while it writes, and the panel's settings files. After every save:
// - a save that says it saved left a file that loads as the document in
//   memory, and every other name of the file holds the same bytes;
// - a file with other names that still held what the editor last read or
//   wrote is only added to;
// - a save that failed left the old bytes exactly;
// - a file unreadable at start-up is kept, byte for byte, under a new name by
//   the first save that finds it there, and only a file unreadable at start-up.

#include "fuzz_env.h"
#include "support/child_process.h"
#include "support/file_size_limit.h"
#include "support/headless_session.h"

#include "ofxXmlSettings.h"
#include "testApp.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kMaxActions = 24;
constexpr int kMaxSaves = 4;  // each save may double the file (a loaded record saved again)
constexpr int kMaxRestarts = 2;
// A double click splits every segment within reach of it, so double clicks
// at one place can double the outline each time: past this many points a
// press is a single press, which keeps an input's time bounded.
constexpr size_t kMaxPointsForDoubleClicks = 4000;

const std::string kFile = "data/SavedShapes.xml";  // what the editor opens
const std::string kElsewhere = "elsewhere";         // beside data/: link targets and second names
const std::string kTarget = "elsewhere/target.xml";
const std::string kSecondName = "elsewhere/second.xml";
const char* const kSavedLine = "Shape Animation saved to XML!";
const char* const kUnreadableLine = " cannot be read (";

enum class Setup { plain, hardLinked, link, danglingLink, none, count };

HeadlessSession session;
ofAppHeadlessWindow& window = session.window;

// Standard output of a stretch, through a pipe: a file size limit does not
// cut it short, as it would a file. Output that does not fit is dropped.
class PipedStdout {
public:
    PipedStdout() {
        if (pipe2(fds_, O_CLOEXEC | O_NONBLOCK) != 0) fuzzenv::fail("pipe for standard output");
        std::fflush(stdout);
        saved_ = dup(1);
        dup2(fds_[1], 1);
    }
    std::string text() {
        std::fflush(stdout);
        dup2(saved_, 1);
        close(saved_);
        close(fds_[1]);
        const std::string out = readAllFrom(fds_[0]);
        close(fds_[0]);
        return out;
    }

private:
    int fds_[2] = {-1, -1};
    int saved_ = -1;
};

bool says(const std::string& out, const char* what) { return out.find(what) != std::string::npos; }

struct Identity {
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
};

Identity identityOf(const std::string& path) {
    Identity id;
    struct stat st;
    if (stat(path.c_str(), &st) == 0) id = {true, st.st_dev, st.st_ino};
    return id;
}

bool sameFile(const Identity& a, const Identity& b) { return a.exists && b.exists && a.dev == b.dev && a.ino == b.ino; }

bool isLink(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool exists(const std::string& path) { return identityOf(path).exists; }

std::string folderOf(const std::string& path) { return path.substr(0, path.rfind('/')); }
std::string nameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// Whether name is base + kind + a number (kind ".unreadable-", ".backup-").
bool isNumberedCopy(const std::string& name, const std::string& base, const char* kind) {
    const std::string prefix = base + kind;
    if (name.compare(0, prefix.size(), prefix) != 0 || name.size() == prefix.size()) return false;
    return std::all_of(name.begin() + static_cast<long>(prefix.size()), name.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

bool isUnreadableCopy(const std::string& name, const std::string& base) {
    return isNumberedCopy(name, base, ".unreadable-");
}

bool isCopy(const std::string& name, const std::string& base) {
    return isUnreadableCopy(name, base) || isNumberedCopy(name, base, ".backup-");
}

void checkFolderNames() {
    for (const std::string& name : namesIn("data")) {
        FUZZ_CHECK(name == "SavedShapes.xml" || isCopy(name, "SavedShapes.xml") ||
                   name == "ofxSimpleGuiToo.xml" || name == "ofxSimpleGuiToo.xml.bak");
    }
    for (const std::string& name : namesIn(kElsewhere)) {
        FUZZ_CHECK(name == "target.xml" || name == "second.xml" || isCopy(name, "target.xml"));
    }
}

// The decoded input.
struct Action {
    uint8_t op, a, b, c;
};

struct Session {
    Setup setup = Setup::plain;
    std::string real;  // the file a save writes: kFile, or a link's target
    testApp* app = nullptr;
    bool unreadableAtStart = false;  // start-up said the file cannot be read; no save kept it aside yet
    bool knowsBytes = false;         // the file held editorBytes when the editor last read or wrote it
    std::string editorBytes;
    int saves = 0;
    int restarts = 0;
};

void checkSound(const testApp* app) {
    FUZZ_CHECK(app->startShape.size() == app->endShape.size());
    FUZZ_CHECK(app->xml.getPushLevel() == 0);
}

void start(Session& s) {
    session.open();
    PipedStdout out;
    s.app = session.start(new testApp);
    window.frame();
    const std::string said = out.text();
    s.unreadableAtStart = says(said, kUnreadableLine);
    // A file read as the document: what an in-place save may only add to.
    s.knowsBytes = !s.unreadableAtStart && exists(s.real);
    s.editorBytes = s.knowsBytes ? readBytes(s.real) : std::string();
    window.keyPress('h');  // the help screen away
    checkSound(s.app);
}

void arrange(Session& s, Setup setup, const std::string& content) {
    fuzzenv::clearData();
    std::error_code ec;
    fs::remove_all(kElsewhere, ec);
    fs::create_directory(kElsewhere, ec);
    s.setup = setup;
    s.real = setup == Setup::link || setup == Setup::danglingLink ? kTarget : kFile;
    switch (setup) {
        case Setup::plain: fuzzenv::writeFile(kFile, content.data(), content.size()); break;
        case Setup::hardLinked:
            fuzzenv::writeFile(kFile, content.data(), content.size());
            if (link(kFile.c_str(), kSecondName.c_str()) != 0) fuzzenv::fail("hard link");
            break;
        case Setup::link:
            fuzzenv::writeFile(kTarget, content.data(), content.size());
            [[fallthrough]];
        case Setup::danglingLink:
            if (symlink("../elsewhere/target.xml", kFile.c_str()) != 0) fuzzenv::fail("symbolic link");
            break;
        case Setup::none:
        case Setup::count: break;
    }
}

// The pixel where point i of the viewed key frame is drawn, clamped to the window.
void pixelOf(const testApp* app, size_t i, int& x, int& y) {
    x = y = 0;
    const std::vector<ofxPoint2f>& shape = const_cast<testApp*>(app)->currentShape();
    if (shape.empty()) return;
    const ofxPoint2f& p = shape[i % shape.size()];
    double px = app->origin.x + static_cast<double>(p.x) * app->zoom;
    double py = app->origin.y + static_cast<double>(p.y) * app->zoom;
    x = px > -1e6 && px < 1e6 ? static_cast<int>(px) : 0;
    y = py > -1e6 && py < 1e6 ? static_cast<int>(py) : 0;
}

int modifiersOf(uint8_t bits) {
    int mods = 0;
    if (bits & 1) mods |= OF_MODIFIER_SHIFT;
    if (bits & 2) mods |= OF_MODIFIER_ALT;
    if (bits & 4) mods |= OF_MODIFIER_CONTROL;
    return mods;
}

void key(Session& s, const Action& a) {
    static const int keys[] = {' ', 'c', 'L', 'V', '+', '-', '0', 'Z', '1', '2', 9, ';', '\'', 'h', 'f', 'x'};
    const int k = keys[a.a % (sizeof keys / sizeof keys[0])];
    window.keyPress(k);
    window.frame();
    window.keyRelease(k);
    (void)s;
}

// A press on a drawn point (or at a raw place), released where it was; a
// second one at once makes a double click.
void press(Session& s, const Action& a) {
    int x, y;
    if (a.c & 0x80) {
        x = a.a * 5;
        y = a.b * 3;
    } else {
        pixelOf(s.app, a.a, x, y);
        x += static_cast<int8_t>(a.b) / 32;
    }
    const int mods = modifiersOf(a.c);
    session.clock.millis += 1000;
    const bool twice = (a.c & 0x40) && s.app->startShape.size() <= kMaxPointsForDoubleClicks;
    for (int i = 0; i < (twice ? 2 : 1); ++i) {
        window.mousePress(x, y, 0, mods);
        window.mouseRelease(x, y, 0, mods);
    }
    window.frame();
}

void drag(Session& s, const Action& a) {
    int x, y;
    pixelOf(s.app, a.a, x, y);
    const int mods = modifiersOf(a.c);
    session.clock.millis += 1000;
    window.mousePress(x, y, 0, mods);
    for (int step = 1; step <= 3; ++step) {
        window.mouseDrag(x + static_cast<int8_t>(a.b) * step / 3, y + static_cast<int8_t>(a.c) * step / 3);
        window.frame();
    }
    window.mouseRelease(x + static_cast<int8_t>(a.b), y + static_cast<int8_t>(a.c), 0, mods);
    window.frame();
}

// A click on one of the controls the panel shows (header first), held over
// b % 3 updates: a held button writes the settings file at each.
void panelClick(Session& s, const Action& a) {
    window.display();
    window.idle();
    std::vector<const ofxSimpleGuiControl*> shown;
    for (const auto& c : s.app->gui.page(0).controls()) shown.push_back(c.get());
    const int page = s.app->gui.getCurrentPage();
    if (page > 0 && page < s.app->gui.numPages())
        for (const auto& c : s.app->gui.page(page).controls()) shown.push_back(c.get());
    const ofxSimpleGuiControl& c = *shown[a.a % shown.size()];
    const int x = static_cast<int>(c.left() + c.width() * (a.c / 255.0f));
    const int y = static_cast<int>(c.top() + c.height() / 2);
    window.mousePress(x, y);
    for (int i = 0; i < a.b % 3; ++i) {
        window.display();
        window.idle();
    }
    window.mouseRelease(x, y);
    window.frame();
    // The settings files are written whole: each holds a document.
    for (const char* name : {"data/ofxSimpleGuiToo.xml", "data/ofxSimpleGuiToo.xml.bak"}) {
        if (!exists(name)) continue;
        TiXmlDocument doc;
        const std::string text = readBytes(name);
        doc.Parse(text.c_str());
        FUZZ_CHECK(!doc.Error() && doc.FirstChildElement("options") && doc.FirstChildElement("controls"));
    }
}

// The unreadable copies in the real file's folder, with their bytes.
std::vector<std::string> unreadableCopies(const Session& s) {
    std::vector<std::string> copies;
    for (const std::string& name : namesIn(folderOf(s.real)))
        if (isUnreadableCopy(name, nameOf(s.real))) copies.push_back(name);
    return copies;
}

// "S", under a file size limit when limit is above 0.
void save(Session& s, rlim_t limit) {
    if (s.saves >= kMaxSaves) return;
    ++s.saves;
    const bool existed = exists(s.real);
    const std::string before = readBytes(s.real);
    const Identity id = identityOf(s.real);
    const bool secondNamed = sameFile(identityOf(kSecondName), id);
    const bool linked = isLink(kFile);
    const std::vector<std::string> copiesBefore = unreadableCopies(s);
    const int records = s.app->xml.getNumTags("Animation");
    const bool untouched = s.knowsBytes && existed && before == s.editorBytes;
    const bool helpShown = s.app->showHelp;

    std::string said;
    {
        PipedStdout out;
        if (limit > 0) {
            FileSizeLimit low(limit);
            window.keyPress('S');
        } else {
            window.keyPress('S');
        }
        said = out.text();
    }
    checkSound(s.app);
    if (helpShown) {
        // The key only took the help screen away.
        FUZZ_CHECK(!s.app->showHelp && s.app->xml.getNumTags("Animation") == records);
        FUZZ_CHECK(exists(s.real) == existed && readBytes(s.real) == before && said.empty());
        return;
    }
    // The record stays in the document whether or not it reached the file.
    FUZZ_CHECK(s.app->xml.getNumTags("Animation") == records + 1);
    FUZZ_CHECK(isLink(kFile) == linked);

    // A new unreadable copy holds the file as it was, and only a file
    // unreadable at start-up is moved aside.
    const std::vector<std::string> copiesAfter = unreadableCopies(s);
    std::vector<std::string> added;
    std::set_difference(copiesAfter.begin(), copiesAfter.end(), copiesBefore.begin(), copiesBefore.end(),
                        std::back_inserter(added));
    FUZZ_CHECK(added.size() <= 1);
    const bool keptAside = added.size() == 1;
    if (keptAside) {
        FUZZ_CHECK(s.unreadableAtStart && existed);
        FUZZ_CHECK(readBytes(folderOf(s.real) + "/" + added[0]) == before);
        s.unreadableAtStart = false;
    }
    const bool saved = says(said, kSavedLine);
    if (s.unreadableAtStart && existed) FUZZ_CHECK(!saved);  // never over a file that could not be read

    if (saved) {
        // Read back as the loader reads it: the document in memory.
        ofxXmlSettings again;
        {
            QuietStdout quiet;
            FUZZ_CHECK(again.loadFile("SavedShapes.xml"));
        }
        FUZZ_CHECK(again.toString() == s.app->xml.toString());
        const std::string after = readBytes(s.real);
        FUZZ_CHECK(readBytes(kFile) == after);
        if (secondNamed && !keptAside) {
            FUZZ_CHECK(sameFile(identityOf(kSecondName), identityOf(s.real)));
            FUZZ_CHECK(readBytes(kSecondName) == after);
        }
        if (secondNamed && untouched) FUZZ_CHECK(after.compare(0, before.size(), before) == 0);
        s.knowsBytes = true;
        s.editorBytes = after;
    } else if (keptAside) {
        // Moved aside, then the write failed: no file at the name.
        FUZZ_CHECK(!exists(s.real));
        s.knowsBytes = false;
    } else {
        FUZZ_CHECK(exists(s.real) == existed);
        FUZZ_CHECK(readBytes(s.real) == before);
        if (secondNamed) FUZZ_CHECK(sameFile(identityOf(kSecondName), identityOf(s.real)));
    }
}

// The file changed by another program: a byte changed, cut short, added to,
// or replaced by a new file of the same content (a new inode).
void changeBehindTheBack(Session& s, const Action& a, const std::string& content) {
    std::string bytes = exists(s.real) ? readBytes(s.real) : content;
    switch (a.a % 4) {
        case 0:
            if (!bytes.empty()) bytes[(a.b * 257u + a.c) % bytes.size()] ^= static_cast<char>(a.c | 1);
            fuzzenv::writeFile(s.real, bytes.data(), bytes.size());
            break;
        case 1:
            if (exists(s.real) && truncate(s.real.c_str(), static_cast<off_t>(bytes.size() * a.b / 256)) != 0)
                fuzzenv::fail("truncate");
            break;
        case 2: {
            static const char* const tails[] = {"<Animation/>\n", "\r\n<Shape>\r\n</Shape>\r\n", "<", "\n\n"};
            bytes += tails[a.b % 4];
            fuzzenv::writeFile(s.real, bytes.data(), bytes.size());
            break;
        }
        case 3: {
            const std::string aside = kElsewhere + "/replacement";
            fuzzenv::writeFile(aside, bytes.data(), bytes.size());
            if (rename(aside.c_str(), s.real.c_str()) != 0) fuzzenv::fail("rename");
            break;
        }
    }
}

void restart(Session& s) {
    if (s.restarts >= kMaxRestarts) return;
    ++s.restarts;
    session.close();
    start(s);
}

rlim_t limitFor(const Session& s, const Action& a) {
    const rlim_t size = exists(s.real) ? static_cast<rlim_t>(readBytes(s.real).size()) : 0;
    switch (a.a % 3) {
        case 0: return 1 + size * a.b / 256;  // below the old size
        case 1: return size + 1 + a.b;        // a little above it
        default: return 1 + a.b * 64u;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzenv::enterScratchFolder();
    // A size limit makes writes fail with EFBIG instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const Setup setup = static_cast<Setup>(data[0] % static_cast<int>(Setup::count));
    const int n = std::min<int>(data[1] % (kMaxActions + 1), static_cast<int>((size - 2) / 4));
    std::vector<Action> actions;
    for (int i = 0; i < n; ++i) {
        const uint8_t* p = data + 2 + 4 * i;
        actions.push_back({p[0], p[1], p[2], p[3]});
    }
    const size_t head = 2 + 4 * static_cast<size_t>(n);
    const std::string content(reinterpret_cast<const char*>(data) + head, size - head);

    Session s;
    arrange(s, setup, content);
    start(s);
    checkFolderNames();
    for (const Action& a : actions) {
        switch (a.op % 9) {
            case 0: key(s, a); break;
            case 1: press(s, a); break;
            case 2: drag(s, a); break;
            case 3: panelClick(s, a); break;
            case 4: save(s, 0); break;
            case 5: save(s, limitFor(s, a)); break;
            case 6: changeBehindTheBack(s, a, content); break;
            case 7:
                session.clock.millis += 16u * (1 + a.a % 8);
                window.frame();
                break;
            case 8: restart(s); break;
        }
        checkSound(s.app);
        checkFolderNames();
    }
    session.close();
    return 0;
}
