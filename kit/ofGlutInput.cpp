/*
 * Turns GLUT key numbers and X modifier states into the kit's codes, and keeps which side of each
 * modifier is held. glutMaskFromX builds GLUT's mask from an X state. ModifierKeys::observe
 * settles each modifier against that mask, special then applies the event's own modifier key, and
 * mask folds the held flags into OF_MODIFIER bits. namedKeyRebinds walks X's mapping one key code
 * at a time and uses namedKeyByte on each unshifted symbol.
 */
#include "ofGlutInput.h"

#include "ofConstants.h"

#include <string>

namespace ofGlut {

namespace {

struct Modifier {
    int glutBit, kitBit, leftKey, rightKey;
};
// Entry 0 is Shift, 1 is Control and 2 is Alt, in the same order as held_, so index m names the
// same modifier in observe, special and mask.
constexpr Modifier kModifiers[3] = {
    {ACTIVE_SHIFT, OF_MODIFIER_SHIFT, KEY_SHIFT_L, KEY_SHIFT_R},
    {ACTIVE_CTRL, OF_MODIFIER_CONTROL, KEY_CTRL_L, KEY_CTRL_R},
    {ACTIVE_ALT, OF_MODIFIER_ALT, KEY_ALT_L, KEY_ALT_R},
};

}  // namespace

int glutMaskFromX(unsigned xState) {
    int mask = 0;
    if (xState & X_SHIFT_MASK) mask |= ACTIVE_SHIFT;
    if (xState & X_CONTROL_MASK) mask |= ACTIVE_CTRL;
    if (xState & X_MOD1_MASK) mask |= ACTIVE_ALT;
    return mask;
}

unsigned char namedKeyByte(unsigned long keysym) {
    constexpr unsigned long kTab = 0xFF09;  // XK_Tab
    if (keysym == kTab) return 9;
    static const std::string named = " '+-012;=CFHLSVZcfhlsvz";
    // The range check stops the cast to char from folding a larger symbol onto one of the listed
    // characters.
    if (keysym == 0 || keysym > 0x7E || named.find(static_cast<char>(keysym)) == std::string::npos) return 0;
    return static_cast<unsigned char>(keysym);
}

std::vector<Rebind> namedKeyRebinds(const std::vector<unsigned long>& mapping, int perCode,
                                    const std::function<bool(unsigned long)>& delivers) {
    std::vector<Rebind> out;
    if (perCode < 1) return out;
    const size_t per = static_cast<size_t>(perCode);
    auto listed = [&](unsigned long sym) {
        for (const Rebind& r : out)
            if (r.keysym == sym) return true;
        return false;
    };
    // A symbol that some key gives unshifted is that key's own.
    auto unshifted = [&](unsigned long sym) {
        // Compares only index 0 of each code; a trailing group shorter than perCode is ignored, as
        // in the outer loop.
        for (size_t code = 0; code + per <= mapping.size(); code += per)
            if (mapping[code] == sym) return true;
        return false;
    };
    for (size_t code = 0; code + per <= mapping.size(); code += per) {
        const unsigned char byte = namedKeyByte(mapping[code]);
        if (!byte) continue;
        for (size_t i = 1; i < per; ++i) {
            const unsigned long sym = mapping[code + i];
            // With perCode 2 and mapping {Tab, ISO_Left_Tab}, Tab gives byte 9, so ISO_Left_Tab is
            // listed with 9 unless delivers accepts it or some key gives it unshifted.
            if (sym == 0 || delivers(sym) || listed(sym) || unshifted(sym)) continue;
            out.push_back({sym, byte});
        }
    }
    return out;
}

int specialKeyCode(int glutKey) {
    const bool function = glutKey >= KEY_F1 && glutKey <= KEY_F12;
    const bool navigation = glutKey >= KEY_LEFT && glutKey <= KEY_INSERT;
    // KEY_LEFT (100) gives OF_KEY_MODIFIER + 100; KEY_SHIFT_L (0x70 = 112) lies above KEY_INSERT
    // (108), so it gives 0.
    return function || navigation ? OF_KEY_MODIFIER + glutKey : 0;
}

int ModifierKeys::observe(int glutMask) {
    for (int m = 0; m < 3; ++m) {
        // A modifier GLUT calls up clears both sides. One it calls down with nothing recorded
        // becomes kUnsided, and sides already known are kept.
        if (!(glutMask & kModifiers[m].glutBit)) held_[m] = 0;
        else if (held_[m] == 0) held_[m] = kUnsided;
    }
    return mask();
}

Input ModifierKeys::special(int glutKey, bool down, int glutMask) {
    observe(glutMask);
    for (int m = 0; m < 3; ++m) {
        const bool left = glutKey == kModifiers[m].leftKey;
        if (!left && glutKey != kModifiers[m].rightKey) continue;
        const unsigned side = left ? kLeft : kRight;
        const unsigned other = left ? kRight : kLeft;
        if (down) {
            // A key on an unknown side that is still down while this one
            // goes down can only be the other one.
            if (held_[m] & kUnsided) held_[m] = other;
            held_[m] |= side;
        } else if (held_[m] & side) {
            held_[m] &= ~side;
        } else {
            // This key was down before the window saw it: it was the
            // unknown one.
            held_[m] &= ~kUnsided;
        }
        // A modifier key delivers no key code, only the updated mask.
        return {mask(), 0};
    }
    return {mask(), specialKeyCode(glutKey)};
}

int ModifierKeys::mask() const {
    int bits = 0;
    for (int m = 0; m < 3; ++m)
        if (held_[m]) bits |= kModifiers[m].kitBit;
    return bits;
}

}  // namespace ofGlut
