#pragma once
// The settings panel: a header page and the program's pages of sliders and
// toggles bound to the program's fields.

class ofxSimpleGuiToo {
public:
    ofxSimpleGuiToo() = default;
};
