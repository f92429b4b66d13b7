/*
 * Runs the panel. The first add builds the header as pages_[0] and an unnamed page 1, and later
 * adds go to whichever page is current. draw stacks the header and the current page, and onUpdate
 * then settles which of them react to the mouse and carries out save requests. Showing or hiding
 * drops every control's activity and hold and switches the event listeners on or off. Auto-save
 * writes the file on each visibility change and each mouse release.
 */
#include "ofxSimpleGuiToo.h"

#include "ofGraphics.h"
#include "ofUtils.h"
#include "ofxSimpleGuiSettingsFile.h"

// Unregisters, so the kit never calls into a destroyed panel.
ofxSimpleGuiToo::~ofxSimpleGuiToo() { listen(false); }

void ofxSimpleGuiToo::setUpOnce() {
    if (setUp_) return;
    setUp_ = true;
    // Until this is set, saveToXML returns early, so nothing is written before the first add.
    settingsFile_ = "ofxSimpleGuiToo.xml";
    saveRequest_ = false;
    backupRequest_ = false;
    // The header: never the current page, never written to the file.
    pages_.push_back(std::make_unique<ofxSimpleGuiPage>("Header"));
    ofxSimpleGuiPage& header = *pages_.back();
    header.add(std::make_unique<ofxSimpleGuiToggle>("Auto Save", doAutoSave_));
    header.add(std::make_unique<ofxSimpleGuiButton>("Save Settings", saveRequest_));
    header.add(std::make_unique<ofxSimpleGuiButton>("Backup XML", backupRequest_));
    header.add(std::make_unique<ofxSimpleGuiFPSCounter>());
    pushPage(std::string());
    // Cleared before setVisible, so showing the panel for the first time does not write the file.
    doAutoSave_ = false;
    setVisible(true);
    currentPage_ = 1;
}

ofxSimpleGuiPage& ofxSimpleGuiToo::pushPage(const std::string& name) {
    // With only the header present this names "1: Settings"; a following addPage("Audio") names
    // "2: Audio".
    std::string full = ofToString(static_cast<int>(pages_.size())) + ": " + (name.empty() ? "Settings" : name);
    pages_.push_back(std::make_unique<ofxSimpleGuiPage>(full));
    ofxSimpleGuiPage& page = *pages_.back();
    page.add(std::make_unique<ofxSimpleGuiTitle>(full));
    currentPage_ = static_cast<int>(pages_.size()) - 1;
    return page;
}

// at() throws std::out_of_range if currentPage_ does not index a page.
ofxSimpleGuiPage& ofxSimpleGuiToo::current() { return *pages_.at(static_cast<size_t>(currentPage_)); }

ofxSimpleGuiSliderInt& ofxSimpleGuiToo::addSlider(const std::string& label, int& field, int min, int max) {
    setUpOnce();
    // Smoothing 0 for ints; the integral branch of writeField ignores it anyway.
    return current().add(std::make_unique<ofxSimpleGuiSliderInt>("SliderInt", label, field, min, max, 0.0f));
}

ofxSimpleGuiSliderFloat& ofxSimpleGuiToo::addSlider(const std::string& label, float& field, float min, float max,
                                                    float smoothing) {
    setUpOnce();
    return current().add(std::make_unique<ofxSimpleGuiSliderFloat>("SliderFloat", label, field, min, max, smoothing));
}

ofxSimpleGuiToggle& ofxSimpleGuiToo::addToggle(const std::string& label, bool& field) {
    setUpOnce();
    return current().add(std::make_unique<ofxSimpleGuiToggle>(label, field));
}

ofxSimpleGuiPage& ofxSimpleGuiToo::addPage(const std::string& name) {
    setUpOnce();
    return pushPage(name);
}

void ofxSimpleGuiToo::setPage(int index) {
    const int n = numPages();
    if (n < 2) return;  // nothing but the header (or nothing at all) to choose from
    // With 3 pages (header, 1, 2): setPage(5) and setPage(-1) give 1, setPage(0) gives 2, and
    // setPage(2) gives 2.
    if (index >= n || index < 0) currentPage_ = 1;
    else if (index == 0) currentPage_ = n - 1;
    else currentPage_ = index;
}

void ofxSimpleGuiToo::setVisible(bool visible) {
    // A repeated call with the same value does not reset controls, touch listeners or auto-save.
    if (visible == visible_) return;
    visible_ = visible;
    // What was drawn before the change says nothing about what shows now,
    // and a hidden panel would not hear the release that ends a drag. A
    // button's request stays: the panel just stops hearing the updates.
    for (auto& page : pages_) {
        for (auto& c : page->controls()) {
            c->deactivate();
            c->endHold();
        }
    }
    listen(visible);
    // Saving here keeps doDraw in the file in step with visibility.
    if (doAutoSave_) saveToXML();
}

void ofxSimpleGuiToo::listen(bool on) {
    // Guards against registering the same handler twice or removing handlers that were never
    // added.
    if (on == listening_) return;
    listening_ = on;
    if (on) {
        ofAddListener(ofEvents.update, this, &ofxSimpleGuiToo::onUpdate);
        ofAddListener(ofEvents.mousePressed, this, &ofxSimpleGuiToo::onMousePressed);
        ofAddListener(ofEvents.mouseMoved, this, &ofxSimpleGuiToo::onMouseMoved);
        ofAddListener(ofEvents.mouseDragged, this, &ofxSimpleGuiToo::onMouseDragged);
        ofAddListener(ofEvents.mouseReleased, this, &ofxSimpleGuiToo::onMouseReleased);
        ofAddListener(ofEvents.keyPressed, this, &ofxSimpleGuiToo::onKeyPressed);
        ofAddListener(ofEvents.keyReleased, this, &ofxSimpleGuiToo::onKeyReleased);
    } else {
        ofEvents.update.removeListener(this);
        ofEvents.mousePressed.removeListener(this);
        ofEvents.mouseMoved.removeListener(this);
        ofEvents.mouseDragged.removeListener(this);
        ofEvents.mouseReleased.removeListener(this);
        ofEvents.keyPressed.removeListener(this);
        ofEvents.keyReleased.removeListener(this);
    }
}

std::vector<ofxSimpleGuiControl*> ofxSimpleGuiToo::shownControls() const {
    std::vector<ofxSimpleGuiControl*> out;
    if (pages_.empty()) return out;
    for (const auto& c : pages_[0]->controls()) out.push_back(c.get());
    // Excludes index 0, so before setup the header is not listed twice.
    if (currentPage_ > 0 && currentPage_ < numPages()) {
        for (const auto& c : pages_[static_cast<size_t>(currentPage_)]->controls()) out.push_back(c.get());
    }
    return out;
}

ofxSimpleGuiControl* ofxSimpleGuiToo::control(const std::string& label) const {
    for (const auto& page : pages_) {
        // Header first, so a program control sharing a header label is shadowed.
        if (ofxSimpleGuiControl* c = page->find(label)) return c;
    }
    return nullptr;
}

void ofxSimpleGuiToo::draw() {
    if (!visible_) return;
    // Remembered so blending is switched off again only if it was off before.
    const bool blending = ofGetDrawState().blending;
    ofEnableAlphaBlending();
    ofSetRectMode(OF_RECTMODE_CORNER);
    ofSetLineWidth(0.5f);
    if (!pages_.empty()) {
        float used = pages_[0]->draw(kLeft, kTop, kWidth);
        if (currentPage_ > 0 && currentPage_ < numPages()) {
            // The header's four 20-px rows take 4 × 22 = 88 px, so the current page starts at y =
            // 10 + 88 + 10 = 108.
            pages_[static_cast<size_t>(currentPage_)]->draw(kLeft, kTop + used + kPageGap, kWidth);
        }
    }
    if (!blending) ofDisableAlphaBlending();
    // The state the texts drawn after the panel inherit.
    ofSetColor(204, 204, 204, 255);
    ofNoFill();
    ofSetRectMode(OF_RECTMODE_CORNER);
    ofSetLineWidth(0.5f);
}

void ofxSimpleGuiToo::saveToXML(bool backup) {
    if (settingsFile_.empty()) return;  // not set up: nothing to write yet
    ofxSimpleGuiOptions options;
    options.doDraw = visible_;
    options.doAutoSave = doAutoSave_;
    options.currentPage = currentPage_;
    std::vector<const ofxSimpleGuiControl*> bound;
    // Starts at 1 to skip the header; titles and buttons fail isBound and are left out.
    for (size_t i = 1; i < pages_.size(); ++i) {
        for (const auto& c : pages_[i]->controls()) {
            if (c->isBound()) bound.push_back(c.get());
        }
    }
    ofxSimpleGuiWriteSettings(settingsFile_, ofxSimpleGuiSettingsXml(options, bound), backup);
}

void ofxSimpleGuiToo::onUpdate(ofEventArgs&) {
    for (auto& page : pages_) {
        // Every page, not just the shown ones, so a control on a page switched away from stops
        // reacting until it is drawn again.
        for (auto& c : page->controls()) c->beginUpdate();
    }
    for (ofxSimpleGuiControl* c : shownControls()) {
        // A held slider follows mouseX_, which the move and drag handlers keep current between
        // updates.
        if (c->reactsToMouse()) c->update(mouseX_, mouseY_);
    }
    // A backup always includes a save. backupRequest_ is not cleared here, so it re-arms the save
    // at each update while it stays set.
    if (backupRequest_) saveRequest_ = true;
    if (saveRequest_) {
        // Cleared before saving, so each press of Save writes once.
        saveRequest_ = false;
        saveToXML(backupRequest_);
    }
}

void ofxSimpleGuiToo::onMousePressed(ofMouseEventArgs& args) {
    mouseX_ = args.x;
    mouseY_ = args.y;
    for (ofxSimpleGuiControl* c : shownControls()) {
        if (c->reactsToMouse() && c->hit(args.x, args.y)) c->mousePressed(args.x, args.y);
    }
}

void ofxSimpleGuiToo::onMouseDragged(ofMouseEventArgs& args) {
    mouseX_ = args.x;
    mouseY_ = args.y;
}

void ofxSimpleGuiToo::onMouseMoved(ofMouseEventArgs& args) {
    mouseX_ = args.x;
    mouseY_ = args.y;
}

void ofxSimpleGuiToo::onMouseReleased(ofMouseEventArgs& args) {
    mouseX_ = args.x;
    mouseY_ = args.y;
    // Every shown control hears the release, active or not, told whether it fell inside its last
    // drawn box.
    for (ofxSimpleGuiControl* c : shownControls()) c->mouseReleased(c->hit(args.x, args.y));
    for (auto& page : pages_) {
        // Holds end on every page, so a drag started on a page that is no longer shown cannot stay
        // grabbed.
        for (auto& c : page->controls()) c->endHold();
    }
    // A slider drag is therefore auto-saved once, at its release, not at every step.
    if (doAutoSave_) saveToXML();
}

// No control has a keyboard shortcut: keys are heard but change nothing.
void ofxSimpleGuiToo::onKeyPressed(ofKeyEventArgs&) {}
void ofxSimpleGuiToo::onKeyReleased(ofKeyEventArgs&) {}
