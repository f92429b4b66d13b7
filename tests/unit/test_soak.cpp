// A long seeded stream of mixed input through the headless window, with
// frames in between: presses, double presses on the curve, drags under every
// modifier combination, releases, every command key (saves and loads into a
// scratch data/ folder), resizes, full screen, the panel and the preview.
// It must not crash, the key frames must keep equal counts, a drag with a
// selection past the end of a shrunken key frame must change nothing, and
// memory must not creep.

#include "headless_fixture.h"
#include "sanitizer_build.h"
#include "support/stdout_capture.h"
#include "testApp.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <malloc.h>
#include <random>
#include <vector>

#ifdef QF_UNDER_ASAN
// From the sanitizer runtime (GCC ships no header for it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

size_t heapInUse() {
#ifdef QF_UNDER_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

const int kModifiers[] = {0,
                          OF_MODIFIER_SHIFT,
                          OF_MODIFIER_ALT,
                          OF_MODIFIER_CONTROL,
                          OF_MODIFIER_SHIFT | OF_MODIFIER_ALT,
                          OF_MODIFIER_SHIFT | OF_MODIFIER_CONTROL,
                          OF_MODIFIER_ALT | OF_MODIFIER_CONTROL,
                          OF_MODIFIER_SHIFT | OF_MODIFIER_ALT | OF_MODIFIER_CONTROL};

// Every command key in both cases, keys without a command, never Escape.
const int kKeys[] = {9,  32, 39, 43, 45, 48, 49, 50, 59, 61, 'C', 'c', 'F', 'f', 'H', 'h', 'L', 'l',
                     'V', 'v', 'Z', 'z', 'q', 'x', 0, 13, 127, 200, 255};
// Special keys: F1, F12, arrows, page keys, home, end, insert.
const int kSpecials[] = {OF_KEY_F1,      OF_KEY_F12,       OF_KEY_LEFT, OF_KEY_UP,  OF_KEY_RIGHT, OF_KEY_DOWN,
                         OF_KEY_PAGE_UP, OF_KEY_PAGE_DOWN, OF_KEY_HOME, OF_KEY_END, OF_KEY_INSERT};

class Soak {
public:
    Soak(testApp* app, ofAppHeadlessWindow& window, ofManualClock& clock, unsigned seed)
        : app_(app), window_(window), clock_(clock), rng_(seed) {}

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    bool chance(int inN) { return pick(inN) == 0; }

    // A window pixel near point i of the viewed key frame, or anywhere.
    void target(int& x, int& y) {
        const auto& s = app_->currentShape();
        if (s.empty() || chance(4)) {
            x = pick(std::max(1, window_.lastFrame().width + 40)) - 20;
            y = pick(std::max(1, window_.lastFrame().height + 40)) - 20;
            return;
        }
        const ofxPoint2f& p = s[pick(static_cast<int>(s.size()))];
        int jitter = chance(3) ? 0 : pick(13) - 6;
        x = toPixel(app_->origin.x + static_cast<double>(p.x) * app_->zoom) + jitter;
        y = toPixel(app_->origin.y + static_cast<double>(p.y) * app_->zoom) + jitter;
    }

    // A window pixel on the curve: a sample of a random segment.
    void onCurve(int& x, int& y) {
        const auto& s = app_->currentShape();
        if (s.size() < 4) return target(x, y);
        int b = 3 * pick(static_cast<int>((s.size() - 1) / 3));
        ofPoint q = bezierPoint(s[b], s[b + 1], s[b + 2], s[b + 3], pick(200) / 200.0f);
        x = toPixel(app_->origin.x + static_cast<double>(q.x) * app_->zoom);
        y = toPixel(app_->origin.y + static_cast<double>(q.y) * app_->zoom);
    }

    void checkCounts() {
        ASSERT_EQ(app_->startShape.size(), app_->endShape.size()) << "after event " << events_;
    }

    // A drag that must leave the key frames alone while the selection lies
    // past the end of the viewed one.
    void drag(int x, int y) {
        const auto& s = app_->currentShape();
        bool stale = app_->selectedPoint >= static_cast<int>(s.size());
        std::vector<ofxPoint2f> start, end;
        if (stale) {
            start = app_->startShape;
            end = app_->endShape;
        }
        window_.mouseDrag(x, y);
        if (stale) {
            ++staleDrags_;
            ASSERT_TRUE(app_->startShape == start && app_->endShape == end)
                << "a drag with point " << app_->selectedPoint << " selected changed the key frames";
        }
    }

    void step() {
        ++events_;
        // Deleting the first or last anchor leaves an outline no input can
        // grow again; now and then start over from a fresh one, as a new
        // document would.
        size_t n = app_->startShape.size();
        if ((n < 4 || n % 3 != 1) && chance(300)) {
            app_->startShape = {ofxPoint2f(0, -1), ofxPoint2f(1, -1), ofxPoint2f(1, 1), ofxPoint2f(0, 1)};
            app_->endShape = app_->startShape;
            ++restarts_;
        }
        int x = 0, y = 0;
        int kind = pick(100);
        // A double click splits every segment in reach, so on a crowded
        // outline it can triple the count; past 150 points presses delete.
        const bool crowded = app_->startShape.size() > 150;
        if (kind < 22 || (kind < 27 && crowded)) {  // a single press, any modifiers
            target(x, y);
            int mods = crowded && chance(2) ? OF_MODIFIER_ALT : kModifiers[pick(8)];
            window_.mousePress(x, y, pick(3), mods);
            buttonDown_ = true;
        } else if (kind < 27) {  // a double press on the curve
            onCurve(x, y);
            int mods = kModifiers[pick(8)];
            window_.mousePress(x, y, 0, mods);
            window_.mouseRelease(x, y, 0, mods);
            checkCounts();
            window_.mousePress(x, y, 0, mods);
            buttonDown_ = true;
        } else if (kind < 50) {  // a drag of a few steps
            // Modifier keys going down or up mid-drag.
            if (chance(4)) window_.modifierKeys(kModifiers[pick(8)]);
            if (chance(4)) window_.modifierKeys(0);
            for (int n = 1 + pick(5); n > 0; --n) {
                target(x, y);
                drag(x + pick(41) - 20, y + pick(41) - 20);
                if (::testing::Test::HasFatalFailure()) return;
            }
        } else if (kind < 62) {  // release
            target(x, y);
            window_.mouseRelease(x, y, pick(3), kModifiers[pick(8)]);
            buttonDown_ = false;
        } else if (kind < 63) {
            target(x, y);
            window_.mouseMove(x, y);
        } else if (kind < 83) {  // a command key
            int key = kKeys[pick(sizeof kKeys / sizeof kKeys[0])];
            window_.keyPress(key, kModifiers[pick(8)]);
            if (chance(2)) window_.keyRelease(key);
        } else if (kind < 85) {
            int key = kSpecials[pick(sizeof kSpecials / sizeof kSpecials[0])];
            window_.keyPress(key);
            window_.keyRelease(key);
        } else if (kind < 87) {  // V held over a few frames, or let go
            if (chance(2)) window_.keyPress(chance(2) ? 'V' : 'v');
            else window_.keyRelease(chance(2) ? 'V' : 'v');
        } else if (kind < 88) {
            static const int sizes[][2] = {{1280, 720}, {0, 0}, {1, 1}, {333, 777}, {1920, 1080}, {640, 1}};
            const int* sz = sizes[pick(6)];
            window_.resize(sz[0], sz[1]);
        } else if (kind < 89 && chance(50)) {  // saves are rare: each writes the whole document
            window_.keyPress(chance(2) ? 'S' : 's');
            ++saves_;
        } else if (kind < 90 && chance(40)) {
            shrinkUnderSelection();
        } else {
            // Frames: the sleep of each idle turn moves the manual clock.
            window_.frame();
            if (chance(8)) clock_.millis += pick(400);
        }
        checkCounts();
    }

    // Save, grow the outline by a double click, select its last point, load
    // the smaller saved record while the button is held, then drag.
    void shrinkUnderSelection() {
        if (app_->startShape.size() > 150) return;
        window_.keyPress('S');
        ++saves_;
        int x = 0, y = 0;
        onCurve(x, y);
        window_.mousePress(x, y);
        window_.mouseRelease(x, y);
        window_.mousePress(x, y);
        window_.mouseRelease(x, y);
        checkCounts();
        const auto& s = app_->currentShape();
        if (s.empty()) return;
        x = toPixel(app_->origin.x + static_cast<double>(s.back().x) * app_->zoom);
        y = toPixel(app_->origin.y + static_cast<double>(s.back().y) * app_->zoom);
        window_.mousePress(x, y);
        window_.keyPress('L');
        checkCounts();
        drag(x + 7, y - 3);
        window_.mouseRelease(x, y);
    }

    int events() const { return events_; }
    int staleDrags() const { return staleDrags_; }
    int saves() const { return saves_; }
    int restarts() const { return restarts_; }

private:
    static int toPixel(double v) { return static_cast<int>(std::clamp(std::isnan(v) ? 0.0 : v, -1e5, 1e5)); }

    testApp* app_;
    ofAppHeadlessWindow& window_;
    ofManualClock& clock_;
    std::mt19937 rng_;
    int events_ = 0;
    int staleDrags_ = 0;
    int saves_ = 0;
    int restarts_ = 0;
    bool buttonDown_ = false;
};

class SoakTest : public HeadlessInFolderTest {};

TEST_F(SoakTest, AHundredThousandMixedEventsKeepTheEditorSoundAndItsMemoryFlat) {
    QuietStdout quiet;  // selections and "whelp!" print on every event
    auto* app = start(new testApp);
    window.frame();
    Soak soak(app, window, clock, 20100305);

    const int warmUp = 10000, total = 110000;
    size_t heapAfterWarmUp = 0, documentAfterWarmUp = 0;
    while (soak.events() < total) {
        soak.step();
        if (HasFatalFailure()) return;
        if (soak.events() == warmUp) {
            heapAfterWarmUp = heapInUse();
            documentAfterWarmUp = app->xml.toString().size();
        }
    }
    window.frame();
    size_t heapAtEnd = heapInUse();

    // What may legitimately grow: the document (one record per save, its
    // tree about ten times its printed size) and what is sized by the largest
    // outline seen (key frames, their copies, the frame's vertices); the rest
    // must be given back.
    size_t documentGrowth = app->xml.toString().size() - documentAfterWarmUp;
    size_t pointBytes = (app->startShape.capacity() + app->endShape.capacity()) * sizeof(ofxPoint2f);
    size_t bound = (1u << 20) + 16 * documentGrowth + 16 * pointBytes;
    EXPECT_LT(heapAtEnd, heapAfterWarmUp + bound)
        << "heap grew from " << heapAfterWarmUp << " to " << heapAtEnd << " bytes; the document by "
        << documentGrowth;
    std::fprintf(stderr,
                 "soak: %d events, %d saves, %d fresh outlines, %d drags past the end, %zu points at the end, "
                 "heap %zu -> %zu bytes, document +%zu bytes\n",
                 soak.events(), soak.saves(), soak.restarts(), soak.staleDrags(), app->startShape.size(), heapAfterWarmUp,
                 heapAtEnd, documentGrowth);
    EXPECT_GT(soak.saves(), 0);
    EXPECT_GT(soak.staleDrags(), 0);
}

}  // namespace
