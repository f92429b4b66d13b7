/*
 * Finds, stacks and measures a page's controls. draw places each control below the previous one
 * with 2 px between them, and height sums the same steps without drawing, so a title and a slider
 * take 20 + 2 + 34 + 2 = 58.
 */
#include "ofxSimpleGuiPage.h"

ofxSimpleGuiControl* ofxSimpleGuiPage::find(const std::string& label) const {
    for (const auto& c : controls_) {
        if (c->label() == label) return c.get();
    }
    return nullptr;
}

float ofxSimpleGuiPage::draw(float x, float y, float width) {
    float top = y;
    for (auto& c : controls_) {
        c->draw(x, y, width);
        y += c->height() + ofxSimpleGuiLayout::kSpacing;
    }
    return y - top;
}

float ofxSimpleGuiPage::height() const {
    float h = 0.0f;
    for (const auto& c : controls_) h += c->height() + ofxSimpleGuiLayout::kSpacing;
    return h;
}
