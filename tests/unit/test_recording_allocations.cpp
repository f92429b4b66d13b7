// Recording a frame into a list kept from frame to frame allocates nothing
// once the list's buffers have grown: every primitive's parts go to the
// shared buffers, and fills, lines, rings and texts work out their pixels
// in place.

#include "ofGraphics.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

namespace {

thread_local bool counting = false;
thread_local long allocations = 0;

}  // namespace

// Every allocation of this test program passes here; only those made
// while counting are counted.
[[gnu::noinline]] void* operator new(std::size_t n) {
    if (counting) ++allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// A frame with every kind of primitive the kit records, and the editor's
// marks and fill.
void recordFrame(const std::string& text, float nudge) {
    ofBeginFrameRecording(1280, 720);
    ofSetColor(30, 30, 30);
    for (int x = 10; x < 1280; x += 10) ofLine(x, 0, x, 720);
    ofSetColor(255, 255, 255);
    ofPushMatrix();
    ofTranslate(640, 360);
    ofFill();
    ofBeginShape();
    ofVertex(0, -300);
    for (int k = 0; k < 50; ++k) ofBezierVertex(300 + nudge, -290 + 12 * k, 280, -280 + 12 * k, 10 * k, -270 + 12 * k);
    ofEndShape(true);
    ofNoFill();
    ofBeginShape();
    ofVertex(0, -300);
    ofBezierVertex(100, 0, 90, 60, 30, 55);
    ofEndShape(false);
    for (int k = 0; k < 200; ++k) {
        const float x = 1.7f * k + nudge, y = 0.9f * k;
        ofSetColor(255, 128, 0);
        ofFill();
        ofCircle(x, y, 3);
        ofSetColor(127, 127, 127);
        ofLine(x, y, x + 2.5f, y - 3.5f);
        ofSetColor(0, 128, 255);
        ofNoFill();
        ofSetRectMode(OF_RECTMODE_CENTER);
        ofRect(x, y, 7, 7);
        ofCircle(x, y, 5);
    }
    ofPopMatrix();
    ofSetRectMode(OF_RECTMODE_CORNER);
    ofEnableAlphaBlending();
    ofFill();
    ofRect(310, 210, 660, 300);
    ofDrawBitmapString(text, 320, 235);
    ofDisableAlphaBlending();
}

TEST(RecordingAllocations, NoneOnceTheListHasGrown) {
    const std::string text = "You can use your mouse to click and drag a point or bezier handle.\nIf you";
    recordFrame(text, 0.0f);  // the buffers grow
    recordFrame(text, 0.25f);
    counting = true;
    allocations = 0;
    recordFrame(text, 0.5f);
    counting = false;
    EXPECT_EQ(allocations, 0);
    // The frame was recorded in full: the counting saw a real frame.
    EXPECT_GT(ofGetFrameDrawList().size(), 900u);
    // And the count sees the allocations made meanwhile.
    counting = true;
    allocations = 0;
    std::vector<ofPixelRect> one(8);
    counting = false;
    EXPECT_EQ(allocations, 1);
}

}  // namespace
