// The main-loop rules, driven through the headless window.

#include "headless_fixture.h"
#include "ofConstants.h"
#include "ofEvents.h"

#include <string>
#include <vector>

namespace {

// Points at the running fixture's log between its SetUp and TearDown; RecordingApp and EventSpy
// write through it, so they may only be called while it is set.
std::vector<std::string>* journal = nullptr;

// Writes one entry per callback with its arguments, so a test can compare the exact order in which
// the loop called the app.
struct RecordingApp : ofBaseApp {
    void setup() override { journal->push_back("setup"); }
    void update() override { journal->push_back("update"); }
    void draw() override { journal->push_back("draw"); }
    void exit() override { journal->push_back("exit"); }
    void windowResized(int w, int h) override { journal->push_back("resized " + std::to_string(w) + "x" + std::to_string(h)); }
    void keyPressed(int k) override { journal->push_back("keyPressed " + std::to_string(k)); }
    void keyReleased(int k) override { journal->push_back("keyReleased " + std::to_string(k)); }
    void mouseMoved(int x, int y) override { journal->push_back("moved " + std::to_string(x) + "," + std::to_string(y)); }
    void mouseDragged(int x, int y, int b) override {
        // Adding the modifier state to each drag entry shows what ofGetKeyModifiers held at that
        // drag.
        journal->push_back("dragged " + std::to_string(x) + "," + std::to_string(y) + " b" + std::to_string(b) +
                           " mods" + std::to_string(ofGetKeyModifiers()));
    }
    void mousePressed(int x, int y, int b) override {
        journal->push_back("pressed " + std::to_string(x) + "," + std::to_string(y) + " b" + std::to_string(b));
    }
    // Both release overloads write their own entry, so the log shows that a release calls both and
    // in which order.
    void mouseReleased() override { journal->push_back("released"); }
    void mouseReleased(int x, int y, int b) override {
        journal->push_back("released " + std::to_string(x) + "," + std::to_string(y) + " b" + std::to_string(b));
    }
    // Logging the deletion lets the exit test count how many times the app was deleted.
    ~RecordingApp() override { journal->push_back("deleted"); }
};

// Listens on every kit event and writes what it saw after the app.
struct EventSpy {
    void onSetup(ofEventArgs&) { journal->push_back("event setup"); }
    void onUpdate(ofEventArgs&) { journal->push_back("event update"); }
    void onDraw(ofEventArgs&) { journal->push_back("event draw"); }
    void onExit(ofEventArgs&) { journal->push_back("event exit"); }
    void onKey(ofKeyEventArgs& e) { journal->push_back("event key " + std::to_string(e.key)); }
    void onMouse(ofMouseEventArgs& e) { journal->push_back("event mouse b" + std::to_string(e.button)); }
    void onResize(ofResizeEventArgs& e) { journal->push_back("event resize " + std::to_string(e.width)); }
    // One handler per event; the three mouse events share onMouse, so their entries differ only by
    // button.
    void attach() {
        ofAddListener(ofEvents.setup, this, &EventSpy::onSetup);
        ofAddListener(ofEvents.update, this, &EventSpy::onUpdate);
        ofAddListener(ofEvents.draw, this, &EventSpy::onDraw);
        ofAddListener(ofEvents.exit, this, &EventSpy::onExit);
        ofAddListener(ofEvents.keyPressed, this, &EventSpy::onKey);
        ofAddListener(ofEvents.mousePressed, this, &EventSpy::onMouse);
        ofAddListener(ofEvents.mouseDragged, this, &EventSpy::onMouse);
        ofAddListener(ofEvents.mouseReleased, this, &EventSpy::onMouse);
        ofAddListener(ofEvents.windowResized, this, &EventSpy::onResize);
    }
    // Removes this spy from every event attach registers, so no event reaches it after the test.
    void detach() {
        ofEvents.setup.removeListener(this);
        ofEvents.update.removeListener(this);
        ofEvents.draw.removeListener(this);
        ofEvents.exit.removeListener(this);
        ofEvents.keyPressed.removeListener(this);
        ofEvents.mousePressed.removeListener(this);
        ofEvents.mouseDragged.removeListener(this);
        ofEvents.mouseReleased.removeListener(this);
        ofEvents.windowResized.removeListener(this);
    }
};

class LoopCoreTest : public HeadlessTest {
protected:
    // The journal is set before the spy attaches, so no event can reach the spy while the pointer
    // is null.
    void SetUp() override {
        HeadlessTest::SetUp();
        journal = &log;
        spy.attach();
    }
    // The base teardown runs first, while the spy is still attached and the journal still valid,
    // so events it raises land in the log instead of a null pointer.
    void TearDown() override {
        HeadlessTest::TearDown();
        spy.detach();
        journal = nullptr;
    }
    std::vector<std::string> log;
    EventSpy spy;
};

TEST_F(LoopCoreTest, StartCallsSetupUpdateThenEventsAndResizeComesBeforeFirstFrame) {
    start(new RecordingApp);
    window.frame();
    // For each step the app's callback comes before the spy's event; setup is followed by one
    // update, then the 1280x720 resize, then the first frame's update and draw.
    std::vector<std::string> expected = {"setup", "update", "event setup", "event update", "resized 1280x720",
                                         "event resize 1280", "update", "event update", "draw", "event draw"};
    EXPECT_EQ(log, expected);
    EXPECT_TRUE(window.redisplayRequested());
}

TEST_F(LoopCoreTest, MouseInputIsDroppedUntilTheFirstFrameIsDrawn) {
    start(new RecordingApp);
    log.clear();
    // Before the first frame, press, drag, release and move all leave the log empty.
    window.mousePress(10, 20, 0);
    window.mouseDrag(11, 21);
    window.mouseRelease(11, 21, 0);
    window.mouseMove(5, 5);
    EXPECT_TRUE(log.empty());
    window.frame();
    log.clear();
    window.mousePress(10, 20, 2);
    // After the frame a press reaches the app and then the event, carrying button 2.
    EXPECT_EQ(log, (std::vector<std::string>{"pressed 10,20 b2", "event mouse b2"}));
}

TEST_F(LoopCoreTest, ReleaseCallsBothReleaseMethodsAndDragsCarryTheLastButtonAndModifiers) {
    auto* app = start(new RecordingApp);
    window.frame();
    log.clear();
    window.mousePress(1, 2, 2);
    window.mouseDrag(3, 4);
    // Shift goes down in the middle of the drag: the next drag sees it.
    window.modifierKeys(OF_MODIFIER_SHIFT);
    // The log entry for this drag reads mods1, the Shift value, and the next drag reads mods0
    // again.
    window.mouseDrag(5, 6);
    window.modifierKeys(0);
    window.mouseDrag(7, 8);
    window.mouseRelease(7, 8, 2);
    std::vector<std::string> expected = {
        "pressed 1,2 b2",  "event mouse b2", "dragged 3,4 b2 mods0", "event mouse b2", "dragged 5,6 b2 mods1",
        "event mouse b2",  "dragged 7,8 b2 mods0", "event mouse b2", "released 7,8 b2", "released", "event mouse b2"};
    EXPECT_EQ(log, expected);
    // mouseX and mouseY follow the last drag and release position.
    EXPECT_EQ(app->mouseX, 7);
    EXPECT_EQ(app->mouseY, 8);
}

TEST_F(LoopCoreTest, KeyCodesAndModifiersAloneDeliverNothing) {
    start(new RecordingApp);
    log.clear();
    // 0xE9 reaches the app as 233, so the key code is not taken as a negative char.
    window.keyPress(0xE9);         // a Latin-1 character, read unsigned
    window.keyPress(OF_KEY_F1);
    window.keyPress(OF_KEY_INSERT, OF_MODIFIER_SHIFT);
    EXPECT_EQ(ofGetKeyModifiers(), OF_MODIFIER_SHIFT);
    // A modifier change alone updates ofGetKeyModifiers but writes nothing to the log.
    window.modifierKeys(OF_MODIFIER_CONTROL);  // Control alone
    EXPECT_EQ(ofGetKeyModifiers(), OF_MODIFIER_CONTROL);
    window.modifierKeys(OF_MODIFIER_CONTROL | OF_MODIFIER_ALT);
    EXPECT_EQ(ofGetKeyModifiers(), OF_MODIFIER_CONTROL | OF_MODIFIER_ALT);
    window.modifierKeys(OF_MODIFIER_CONTROL);
    EXPECT_EQ(ofGetKeyModifiers(), OF_MODIFIER_CONTROL);
    window.keyRelease(OF_KEY_LEFT, OF_MODIFIER_CONTROL);
    std::vector<std::string> expected = {"keyPressed 233", "event key 233", "keyPressed 257", "event key 257",
                                         "keyPressed 364", "event key 364", "keyReleased 356"};
    EXPECT_EQ(log, expected);
}

TEST_F(LoopCoreTest, IdlePacesToTheBudgetOnlyAfterTheFirstFrame) {
    start(new RecordingApp);
    // The frame budget is 16 ms.
    EXPECT_EQ(ofLoop::frameBudgetMillis(), 16);
    uint64_t t0 = clock.millis;
    window.idle();  // before the first frame: no wait
    EXPECT_EQ(clock.millis, t0);
    // This display draws the first frame, after which idle starts pacing.
    window.display();
    clock.millis += 5;
    window.idle();  // 5 ms spent since the previous idle turn: waits 11 more
    EXPECT_EQ(clock.millis, t0 + 16);
    clock.millis += 40;
    window.idle();  // already past the budget: no wait
    EXPECT_EQ(clock.millis, t0 + 56);
}

// The switch is requested now but applied, with its resize of 1920x1080, only at the next display.
TEST_F(LoopCoreTest, FullscreenSwitchHappensAtTheNextDisplayTurnAndReportsTheSize) {
    start(new RecordingApp);
    window.frame();
    log.clear();
    ofSetFullscreen(true);
    EXPECT_TRUE(log.empty());
    window.display();
    EXPECT_EQ(log.front(), "resized 1920x1080");
    EXPECT_EQ(ofGetWidth(), 1920);
    ofSetFullscreen(false);
    window.display();
    EXPECT_EQ(ofGetWidth(), 1280);
    EXPECT_EQ(ofGetHeight(), 720);
}

// Back from full screen means the size the window was created with, not the
// size the user had given it since.
TEST_F(LoopCoreTest, LeavingFullScreenGivesTheCreatedSizeAfterAResize) {
    start(new RecordingApp);
    window.frame();
    // The user's 900x500 size is not what leaving full screen restores.
    window.resize(900, 500);
    ofSetFullscreen(true);
    window.display();
    ofSetFullscreen(false);
    log.clear();
    window.display();
    // The first entry after leaving is the resize back to the created 1280x720.
    EXPECT_EQ(log.front(), "resized 1280x720");
    EXPECT_EQ(ofGetWidth(), 1280);
    EXPECT_EQ(ofGetHeight(), 720);
    EXPECT_FALSE(window.isFullscreen());
}

TEST_F(LoopCoreTest, AWindowThatStartsFullScreenReportsTheScreenSize) {
    // Reopens the headless window full screen before the app starts, so the size reads 1920 from
    // the start.
    open(1280, 720, OF_FULLSCREEN);
    start(new RecordingApp);
    EXPECT_TRUE(window.isFullscreen());
    EXPECT_EQ(ofGetWidth(), 1920);
    ofSetFullscreen(false);
    // The frame applies the switch back to the created 1280x720.
    window.frame();
    EXPECT_EQ(ofGetWidth(), 1280);
    EXPECT_EQ(ofGetHeight(), 720);
}

// What the runner forwards to the window, and what the core asks of it.
TEST_F(LoopCoreTest, TheRunnerAndTheCoreReachTheAttachedWindow) {
    // The fixture's window is attached before any app is started.
    EXPECT_EQ(ofLoop::window(), &window);
    ofSetWindowTitle("a title");
    ofSetVerticalSync(false);
    EXPECT_EQ(window.title(), "a title");
    EXPECT_FALSE(window.verticalSync());
    start(new RecordingApp);
    // An idle turn after start asks for a redisplay.
    window.idle();
    EXPECT_TRUE(window.redisplayRequested());
    window.display();
    EXPECT_EQ(window.lastFrame().width, 1280);
    EXPECT_EQ(window.lastFrame().height, 720);
    // After the exit handler, reset detaches the window, so ofLoop::window() gives null.
    ofLoop::runExitHandler();
    ofLoop::reset();
    EXPECT_EQ(ofLoop::window(), nullptr);
}

TEST_F(LoopCoreTest, ExitHandlerRunsExitThenEventThenDeletesOnce) {
    start(new RecordingApp);
    log.clear();
    ofLoop::runExitHandler();
    // The second call adds nothing: exit, its event and the deletion each appear once.
    ofLoop::runExitHandler();
    EXPECT_EQ(log, (std::vector<std::string>{"exit", "event exit", "deleted"}));
}

TEST_F(LoopCoreTest, EscapeEndsTheProcessWithStatusZeroAfterTheKeyIsSeen) {
    start(new RecordingApp);
    // EXPECT_EXIT runs the statement in a child process, which must end with status 0 when key 27
    // is pressed.
    EXPECT_EXIT(
        {
            window.keyPress(27);
        },
        ::testing::ExitedWithCode(0), "");
}

// Adding a second method for the same object leaves one listener, the latter, so only b counts the
// raise.
TEST(KitEvents, ASecondListenerForTheSameObjectReplacesTheFirst) {
    struct Counter {
        int a = 0, b = 0;
        void first(ofKeyEventArgs&) { ++a; }
        void second(ofKeyEventArgs&) { ++b; }
    } counter;
    ofEvent<ofKeyEventArgs> event;
    ofAddListener(event, &counter, &Counter::first);
    ofAddListener(event, &counter, &Counter::second);
    EXPECT_EQ(event.listenerCount(), 1u);
    ofKeyEventArgs args;
    event.raise(args);
    EXPECT_EQ(counter.a, 0);
    EXPECT_EQ(counter.b, 1);
}

// A listener added while the event is being raised is called from the next raise on.
TEST(KitEvents, AListenerAddedDuringARaiseWaitsForTheNextRaise) {
    struct Adder {
        ofEvent<ofEventArgs>* event;
        int calls = 0;
        struct Late {
            int calls = 0;
            void on(ofEventArgs&) { ++calls; }
        } late;
        void on(ofEventArgs&) {
            // Only the first call adds Late, so the second raise does not add it again and Late
            // counts exactly one.
            if (calls++ == 0) ofAddListener(*event, &late, &Late::on);
        }
    };
    ofEvent<ofEventArgs> event;
    Adder adder;
    adder.event = &event;
    ofAddListener(event, &adder, &Adder::on);
    ofEventArgs args;
    event.raise(args);
    EXPECT_EQ(adder.late.calls, 0);
    event.raise(args);
    EXPECT_EQ(adder.late.calls, 1);
}

}  // namespace

namespace {

TEST_F(LoopCoreTest, MeasuredFrameRateFollowsTheAverageInterval) {
    start(new RecordingApp);
    window.frame();
    // Intervals alternating 10 and 22 ms average 16 ms: 62.5 frames a second
    // (the average of the two rates would be about 72.7).
    for (int i = 0; i < 400; ++i) {
        // Odd i gives 10 ms and even i gives 22 ms, 200 of each over the 400 displays.
        clock.millis += (i % 2) ? 10 : 22;
        window.display();
    }
    // Comparing 1000 / rate with 16 ms within 1 ms accepts 62.5 fps and rejects the 72.7 that
    // averaging rates would give.
    EXPECT_NEAR(1000.0f / ofGetFrameRate(), 16.0f, 1.0f);
}

}  // namespace
