#pragma once
// The settings panel: a fixed header page (auto-save, save, backup, frame
// rate) and the program's pages of sliders and toggles bound to its fields.
// While visible it listens on the kit's update, mouse and key events itself;
// only controls drawn in the frame before its latest update react to the
// mouse, except that a button hears a release on it whenever the panel
// listens (also while the help screen keeps the panel from being drawn).

#include "ofEvents.h"
#include "ofxSimpleGuiControls.h"
#include "ofxSimpleGuiPage.h"

#include <memory>
#include <string>
#include <vector>

class ofxSimpleGuiToo {
public:
    ofxSimpleGuiToo() = default;
    ~ofxSimpleGuiToo();
    // Controls hold references into their owner and the panel listens with
    // its own address: it stays where it was built.
    ofxSimpleGuiToo(const ofxSimpleGuiToo&) = delete;
    ofxSimpleGuiToo& operator=(const ofxSimpleGuiToo&) = delete;

    // Each add goes to the current page; the first add of any kind first
    // builds the header and page 1.
    ofxSimpleGuiSliderInt& addSlider(const std::string& label, int& field, int min, int max);
    ofxSimpleGuiSliderFloat& addSlider(const std::string& label, float& field, float min, float max, float smoothing);
    ofxSimpleGuiToggle& addToggle(const std::string& label, bool& field);
    // A new last page, named "<pages before it>: <name>" ("Settings" for an
    // empty name), opening with its title; it becomes the current page.
    ofxSimpleGuiPage& addPage(const std::string& name = std::string());

    // An index at or above the number of pages, or below 0, selects page 1;
    // 0 selects the last page. The header is never the current page.
    void setPage(int index);
    int getCurrentPage() const { return currentPage_; }

    void setVisible(bool visible);
    void toggleVisible() { setVisible(!visible_); }
    bool isVisible() const { return visible_; }

    // Nothing while hidden; else the header at the top-left and the current
    // page below it. Leaves colour (204, 204, 204) opaque, outline mode,
    // corner rectangle mode and line width 0.5.
    void draw();

    // Writes the settings file now (and its backup copy when asked).
    void saveToXML(bool backup = false);

    int numPages() const { return static_cast<int>(pages_.size()); }
    const ofxSimpleGuiPage& page(int index) const { return *pages_.at(static_cast<size_t>(index)); }
    // The first control with this label, header first; null if none.
    ofxSimpleGuiControl* control(const std::string& label) const;
    const std::string& settingsFileName() const { return settingsFile_; }
    bool autoSave() const { return doAutoSave_; }

    // Where the panel's column starts and how wide it is, in window pixels.
    static constexpr float kLeft = 10.0f;
    static constexpr float kTop = 10.0f;
    static constexpr float kWidth = 270.0f;
    static constexpr float kPageGap = 10.0f;

    // Kit event listeners, registered only while visible.
    void onUpdate(ofEventArgs& args);
    void onMousePressed(ofMouseEventArgs& args);
    void onMouseDragged(ofMouseEventArgs& args);
    void onMouseReleased(ofMouseEventArgs& args);
    void onMouseMoved(ofMouseEventArgs& args);
    void onKeyPressed(ofKeyEventArgs& args);
    void onKeyReleased(ofKeyEventArgs& args);

private:
    void setUpOnce();
    ofxSimpleGuiPage& pushPage(const std::string& name);
    ofxSimpleGuiPage& current();
    void listen(bool on);
    // The header and the current page: the controls that can be shown.
    std::vector<ofxSimpleGuiControl*> shownControls() const;

    std::vector<std::unique_ptr<ofxSimpleGuiPage>> pages_;
    int currentPage_ = 0;
    bool setUp_ = false;
    bool visible_ = false;
    bool listening_ = false;
    bool doAutoSave_ = false;
    bool saveRequest_ = false;
    bool backupRequest_ = false;
    std::string settingsFile_;
    int mouseX_ = 0, mouseY_ = 0;
};
