#pragma once
// The panel's controls: titles, toggles, buttons, the frame-rate display and
// integer and float sliders bound to the program's fields.
//
// A control remembers where it was drawn last. At each panel update, what
// was drawn since the update before decides which controls see the mouse
// until the next update: input arrives between an update and the next draw.

#include <string>

// Sizes shared by the controls and the page layout, in pixels.
namespace ofxSimpleGuiLayout {
constexpr float kRowHeight = 20.0f;
constexpr float kSliderHeight = 34.0f;
constexpr float kSpacing = 2.0f;
constexpr float kTextInset = 6.0f;
}  // namespace ofxSimpleGuiLayout

class ofxSimpleGuiControl {
public:
    ofxSimpleGuiControl(std::string kind, std::string label);
    virtual ~ofxSimpleGuiControl() = default;
    ofxSimpleGuiControl(const ofxSimpleGuiControl&) = delete;
    ofxSimpleGuiControl& operator=(const ofxSimpleGuiControl&) = delete;

    // "Toggle", "SliderInt", "SliderFloat", "Title", "Button" or "FPSCounter".
    const std::string& kind() const { return kind_; }
    const std::string& label() const { return label_; }
    virtual float height() const { return ofxSimpleGuiLayout::kRowHeight; }

    // Brings the control up to date with its field, draws it with its top-left
    // corner at (x, y) and marks it drawn.
    void draw(float x, float y, float width);
    bool drawnSinceUpdate() const { return drawn_; }
    // At a panel update: react to the mouse until the next one only if drawn since the last.
    void beginUpdate() {
        active_ = drawn_;
        drawn_ = false;
    }
    void deactivate() { active_ = drawn_ = false; }
    bool reactsToMouse() const { return active_; }
    bool hit(int x, int y) const;
    // Where it was drawn last, in window pixels.
    float left() const { return x_; }
    float top() const { return y_; }
    float width() const { return w_; }

    // Mouse input. A press comes only while the control is drawn; a release
    // comes whenever the panel listens, drawn or not, with whether it fell
    // where the control was drawn last (only a button acts on it).
    virtual void mousePressed(int /*x*/, int /*y*/) {}
    virtual void mouseReleased(bool /*onControl*/) {}
    // Once per panel update while the control is drawn.
    virtual void update(int /*mouseX*/, int /*mouseY*/) {}
    // Any release ends a drag or a button's pressed look, drawn or not, so
    // no control stays grabbed; so does hiding the panel, which then hears
    // no release.
    virtual void endHold() {}

    // Whether the control is bound to a field, and that field as text for
    // the settings file.
    virtual bool isBound() const { return false; }
    virtual std::string valueText() const { return std::string(); }
    // The text the control shows.
    virtual std::string displayText() const { return label_; }

protected:
    virtual void sync() {}
    virtual void render() = 0;
    // Helpers for render(): background, text row, outline.
    void drawBackground(int r, int g, int b, int a) const;
    void drawText(const std::string& text, float yOffset, int r, int g, int b) const;

    float x_ = 0.0f, y_ = 0.0f, w_ = 0.0f;
    bool everDrawn_ = false;

private:
    std::string kind_;
    std::string label_;
    bool drawn_ = false;
    bool active_ = false;
};

// A page's opening control: shows the page's name, bound to nothing.
class ofxSimpleGuiTitle : public ofxSimpleGuiControl {
public:
    explicit ofxSimpleGuiTitle(const std::string& name) : ofxSimpleGuiControl("Title", name) {}

protected:
    void render() override;
};

// A press flips the field; the field is read at every draw.
class ofxSimpleGuiToggle : public ofxSimpleGuiControl {
public:
    ofxSimpleGuiToggle(const std::string& label, bool& field) : ofxSimpleGuiControl("Toggle", label), field_(field) {}
    void mousePressed(int x, int y) override;
    bool isBound() const override { return true; }
    std::string valueText() const override;
    bool shownValue() const { return shown_; }

protected:
    void sync() override { shown_ = field_; }
    void render() override;

private:
    bool& field_;
    bool shown_ = false;
};

// A press sets the request; only a release on the button clears it, also
// while the help screen hides the panel (it still listens then). A release
// elsewhere, or hiding the panel, leaves the request set: a held "Backup XML"
// goes on writing at every update the panel hears until a release on it.
class ofxSimpleGuiButton : public ofxSimpleGuiControl {
public:
    ofxSimpleGuiButton(const std::string& label, bool& request) : ofxSimpleGuiControl("Button", label), request_(request) {}
    void mousePressed(int x, int y) override;
    void mouseReleased(bool onControl) override;
    void endHold() override { held_ = false; }
    bool held() const { return held_; }

protected:
    void render() override;

private:
    bool& request_;
    bool held_ = false;
};

// "FPS: " and the kit's frame rate with seven decimals.
class ofxSimpleGuiFPSCounter : public ofxSimpleGuiControl {
public:
    ofxSimpleGuiFPSCounter() : ofxSimpleGuiControl("FPSCounter", "FPS") {}
    std::string displayText() const override;

protected:
    void render() override;
};

// A slider keeps its own value and the field value it saw last. At each draw
// a field that moved since then was changed by the program: the slider takes
// it over (whatever it is) and writes nothing; otherwise the slider's value
// goes to the field. A press, then every update while held, sets the value
// from the mouse position within the range.
template <class T>
class ofxSimpleGuiSlider : public ofxSimpleGuiControl {
public:
    ofxSimpleGuiSlider(const std::string& kind, const std::string& label, T& field, T min, T max, float smoothing)
        : ofxSimpleGuiControl(kind, label), field_(field), min_(min), max_(max), smoothing_(smoothing),
          value_(field), lastSeen_(field) {}

    float height() const override { return ofxSimpleGuiLayout::kSliderHeight; }
    void mousePressed(int x, int /*y*/) override {
        held_ = true;
        grab(x);
    }
    void update(int mouseX, int /*mouseY*/) override {
        if (held_) grab(mouseX);
    }
    void endHold() override { held_ = false; }
    bool isBound() const override { return true; }
    std::string valueText() const override;
    std::string displayText() const override;

    T value() const { return value_; }
    T min() const { return min_; }
    T max() const { return max_; }
    bool held() const { return held_; }

protected:
    void sync() override {
        if (field_ != lastSeen_) {
            value_ = field_;
        } else if (field_ != value_) {
            writeField();
        }
        lastSeen_ = field_;
    }
    void render() override;

private:
    void grab(int mouseX);
    void writeField();
    float fraction() const;

    T& field_;
    T min_, max_;
    float smoothing_;
    T value_;
    T lastSeen_;
    bool held_ = false;
};

using ofxSimpleGuiSliderInt = ofxSimpleGuiSlider<int>;
using ofxSimpleGuiSliderFloat = ofxSimpleGuiSlider<float>;

extern template class ofxSimpleGuiSlider<int>;
extern template class ofxSimpleGuiSlider<float>;
