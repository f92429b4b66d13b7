/*
 * Draws the panel's controls and turns mouse input into changes to their bound fields. draw stores
 * where the control goes, lets the subclass sync with its field, then renders and marks it drawn;
 * hit tests the mouse against that stored box. Toggles flip their field on a press, buttons set a
 * request flag, and sliders map the mouse's x along their bar into their range. Float sliders can
 * ease their field toward that value over several draws. The slider template is compiled here for
 * int and float only.
 */
#include "ofxSimpleGuiControls.h"

#include "ofAppRunner.h"
#include "ofGraphics.h"
#include "ofUtils.h"

#include <cmath>
#include <cstdio>
#include <type_traits>
#include <utility>

namespace {

// "%f" always gives six digits after the point, so 0.5 prints as "0.500000"; snprintf cuts off
// rather than overrunning the 64-byte buffer.
std::string sixDecimals(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%f", v);
    return buf;
}

// Baseline of a text row whose top is at `top`: the 14-px cell sits centred in a 20-px row.
float baseline(float top) { return top + 14.0f; }

}  // namespace

ofxSimpleGuiControl::ofxSimpleGuiControl(std::string kind, std::string label)
    : kind_(std::move(kind)), label_(std::move(label)) {}

void ofxSimpleGuiControl::draw(float x, float y, float width) {
    // The box is stored before sync and render, so both of them and later hit tests use the
    // position of this draw.
    x_ = x;
    y_ = y;
    w_ = width;
    sync();
    render();
    drawn_ = true;
    everDrawn_ = true;
}

bool ofxSimpleGuiControl::hit(int x, int y) const {
    if (!everDrawn_) return false;
    // Half-open box: drawn at (10, 10) with width 270 and height 20, x = 279 is inside and x = 280
    // is not.
    return x >= x_ && x < x_ + w_ && y >= y_ && y < y_ + height();
}

void ofxSimpleGuiControl::drawBackground(int r, int g, int b, int a) const {
    ofFill();
    ofSetColor(r, g, b, a);
    ofRect(x_, y_, w_, height());
}

void ofxSimpleGuiControl::drawText(const std::string& text, float yOffset, int r, int g, int b) const {
    ofSetColor(r, g, b);
    // Text starts 6 px in, with its baseline 14 px below the row top.
    ofDrawBitmapString(text, x_ + ofxSimpleGuiLayout::kTextInset, baseline(y_ + yOffset));
}

void ofxSimpleGuiTitle::render() {
    drawBackground(40, 60, 90, 220);
    drawText(label(), 0.0f, 255, 255, 255);
}

void ofxSimpleGuiToggle::mousePressed(int, int) {
    field_ = !field_;
    // shown_ follows at once, so the look matches the new field value even before the next draw's
    // sync.
    shown_ = field_;
}

std::string ofxSimpleGuiToggle::valueText() const { return field_ ? "1" : "0"; }

void ofxSimpleGuiToggle::render() {
    if (shown_) drawBackground(30, 70, 50, 210);
    else drawBackground(20, 20, 20, 190);
    // The check box at the right end: filled while on.
    const float box = 12.0f;
    // Box 4 px from the right edge: x 10 and width 270 put it at 264.
    float bx = x_ + w_ - box - 4.0f;
    // Centred in the row: (20 - 12) / 2 puts it 4 px below the top.
    float by = y_ + (height() - box) / 2.0f;
    if (shown_) {
        ofFill();
        ofSetColor(90, 220, 130);
        ofRect(bx, by, box, box);
    }
    // The outline is drawn after any fill, so the border shows on top whether the toggle is on or
    // off.
    ofNoFill();
    ofSetColor(204, 204, 204);
    ofRect(bx, by, box, box);
    if (shown_) drawText(label(), 0.0f, 255, 255, 255);
    else drawText(label(), 0.0f, 170, 170, 170);
}

void ofxSimpleGuiButton::mousePressed(int, int) {
    request_ = true;
    // held_ only drives the pressed look and is cleared by endHold, separately from the request.
    held_ = true;
}

void ofxSimpleGuiButton::mouseReleased(bool onControl) {
    if (onControl) request_ = false;
}

void ofxSimpleGuiButton::render() {
    if (held_) drawBackground(90, 90, 140, 230);
    else drawBackground(45, 45, 60, 200);
    drawText(label(), 0.0f, 255, 255, 255);
}

std::string ofxSimpleGuiFPSCounter::displayText() const { return "FPS: " + ofToString(ofGetFrameRate(), 7); }

void ofxSimpleGuiFPSCounter::render() {
    drawBackground(20, 20, 20, 190);
    drawText(displayText(), 0.0f, 200, 200, 120);
}

template <class T>
float ofxSimpleGuiSlider<T>::fraction() const {
    double span = static_cast<double>(max_) - static_cast<double>(min_);
    // Uses double, so an int range spanning nearly the whole int range does not overflow. An empty
    // or reversed range gives 0, and NaN also fails the test below.
    if (!(span > 0.0)) return 0.0f;
    double f = (static_cast<double>(value_) - static_cast<double>(min_)) / span;
    if (!(f > 0.0)) return 0.0f;
    // Clamped to 0..1: min 0, max 10 and value 2.5 give 0.25.
    return f >= 1.0 ? 1.0f : static_cast<float>(f);
}

template <class T>
void ofxSimpleGuiSlider<T>::grab(int mouseX) {
    // The next sync then sees an unchanged field and writes the grabbed value into it, rather than
    // taking the field over as a program change.
    lastSeen_ = field_;
    // The mouse position along the bar, 0 at its left end and 1 at its right.
    const float inset = ofxSimpleGuiLayout::kTextInset;
    float barWidth = w_ - 2.0f * inset;
    // With x_ 10 and width 270, the bar spans 16 to 274 (258 px); mouseX 145 gives t = 0.5, so a
    // 0..10 slider gets 5.
    double t = barWidth > 0.0f ? (mouseX - (x_ + inset)) / static_cast<double>(barWidth) : 0.0;
    // Left of the bar, or a bar with no width, pins the value to min.
    if (!(t > 0.0)) {
        value_ = min_;
    } else if (t >= 1.0) {
        value_ = max_;
    } else {
        double v = static_cast<double>(min_) + t * (static_cast<double>(max_) - static_cast<double>(min_));
        // lround rounds halves away from zero: t = 0.5 on a 0..3 slider gives 1.5, which becomes
        // 2.
        if constexpr (std::is_integral_v<T>) value_ = static_cast<T>(std::lround(v));
        else value_ = static_cast<T>(v);
    }
}

template <class T>
void ofxSimpleGuiSlider<T>::writeField() {
    if constexpr (std::is_integral_v<T>) {
        field_ = value_;
    } else {
        // k is the share of the gap closed per draw: smoothing 0.5 gives k = 0.505, so a field at
        // 0 moving to 10 becomes 5.05. sync records lastSeen_ afterwards, so easing goes on at
        // later draws.
        float k = 1.0f - 0.99f * smoothing_;
        if (smoothing_ <= 0.0f || k >= 1.0f) field_ = value_;
        else field_ = static_cast<T>(field_ + (value_ - field_) * k);
    }
}

template <class T>
std::string ofxSimpleGuiSlider<T>::valueText() const {
    if constexpr (std::is_integral_v<T>) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%i", static_cast<int>(field_));
        return buf;
    } else {
        return sixDecimals(static_cast<double>(field_));
    }
}

template <class T>
std::string ofxSimpleGuiSlider<T>::displayText() const {
    // Both types show six decimals here, so an int 5 reads "5.000000" on screen while valueText
    // gives "5".
    return label() + ": " + sixDecimals(static_cast<double>(field_));
}

template <class T>
void ofxSimpleGuiSlider<T>::render() {
    drawBackground(20, 20, 20, 190);
    drawText(displayText(), 0.0f, 255, 255, 255);
    // The bar below the text: the part up to the value is lit.
    const float inset = ofxSimpleGuiLayout::kTextInset;
    float bx = x_ + inset;
    // The bar sits one text row below the top and is 34 - 20 - 4 = 10 px tall.
    float by = y_ + ofxSimpleGuiLayout::kRowHeight;
    float bw = w_ - 2.0f * inset;
    float bh = height() - ofxSimpleGuiLayout::kRowHeight - 4.0f;
    ofFill();
    ofSetColor(60, 60, 60);
    ofRect(bx, by, bw, bh);
    if (held_) ofSetColor(120, 200, 255);
    else ofSetColor(70, 140, 210);
    // The lit part is bw * fraction: 258 px at 0.25 lights 64.5 px.
    ofRect(bx, by, bw * fraction(), bh);
}

// The members are defined only in this file, and the header's extern declarations point other
// files here, so only these two types link.
template class ofxSimpleGuiSlider<int>;
template class ofxSimpleGuiSlider<float>;
