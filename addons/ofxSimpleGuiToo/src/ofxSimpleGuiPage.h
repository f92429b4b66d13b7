#pragma once
// One page of the panel: a name and its controls in the order they were added.

#include "ofxSimpleGuiControls.h"

#include <memory>
#include <string>
#include <vector>

class ofxSimpleGuiPage {
public:
    explicit ofxSimpleGuiPage(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }

    template <class C>
    C& add(std::unique_ptr<C> control) {
        C& ref = *control;
        controls_.push_back(std::move(control));
        return ref;
    }

    const std::vector<std::unique_ptr<ofxSimpleGuiControl>>& controls() const { return controls_; }
    ofxSimpleGuiControl* find(const std::string& label) const;

    // Draws the controls in a column from (x, y); returns the height used.
    float draw(float x, float y, float width);
    float height() const;

private:
    std::string name_;
    std::vector<std::unique_ptr<ofxSimpleGuiControl>> controls_;
};
