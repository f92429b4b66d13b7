#pragma once
// The settings panel: a header page and the program's pages of sliders and
// toggles bound to the program's fields.
//
// Placeholder until the panel lands: a hidden panel that draws nothing.

#include <string>

class ofxSimpleGuiToo {
public:
    ofxSimpleGuiToo() = default;

    void addSlider(const std::string&, int&, int, int) {}
    void addSlider(const std::string&, float&, float, float, float) {}
    void addToggle(const std::string&, bool&) {}
    void addPage(const std::string&) {}
    void setPage(int) {}
    void setVisible(bool v) { visible_ = v; }
    void toggleVisible() { visible_ = !visible_; }
    bool isVisible() const { return visible_; }
    void draw() {}

private:
    bool visible_ = false;
};
