#pragma once
// GLUT's key and modifier numbers turned into the kit's codes, and the few
// of X's numbers the GLUT window reads where GLUT cannot say. Only the GLUT
// window uses this; it is kept free of GLUT and X themselves so tests can
// check every case without a window system.

#include <functional>
#include <vector>

namespace ofGlut {

// GLUT's special-key numbers (the GLUT window checks them against glut.h).
constexpr int KEY_F1 = 1, KEY_F12 = 12;
constexpr int KEY_LEFT = 100, KEY_INSERT = 108;  // left, up, right, down, page up, page down, home, end, insert
// freeglut's additions beyond classic GLUT.
constexpr int KEY_NUM_LOCK = 0x6D, KEY_BEGIN = 0x6E, KEY_DELETE = 0x6F;
constexpr int KEY_SHIFT_L = 0x70, KEY_SHIFT_R = 0x71;
constexpr int KEY_CTRL_L = 0x72, KEY_CTRL_R = 0x73;
constexpr int KEY_ALT_L = 0x74, KEY_ALT_R = 0x75;
constexpr int KEY_SUPER_L = 0x76, KEY_SUPER_R = 0x77;
// GLUT's modifier mask.
constexpr int ACTIVE_SHIFT = 1, ACTIVE_CTRL = 2, ACTIVE_ALT = 4;
// X's modifier bits (the X window checks them against X.h).
constexpr unsigned X_SHIFT_MASK = 1, X_CONTROL_MASK = 4, X_MOD1_MASK = 8;

// GLUT's mask for an X modifier state, read as freeglut reads an event's:
// Mod1 is Alt. Other bits (Lock, Num Lock, Super, ...) count for nothing.
int glutMaskFromX(unsigned xState);

// A key symbol that X reports for a key the editor names only because a
// modifier is held (Shift+Tab gives ISO_Left_Tab), and for which freeglut
// would deliver nothing, with the character the key is named by.
struct Rebind {
    unsigned long keysym;
    unsigned char byte;
};
// The character a key is named by, from its unshifted symbol: 9 for Tab,
// 32 for Space, the character itself for those the editor's commands use
// ("'", "+", "-", "0", "1", "2", ";", "=" and the command letters); 0 for
// any other key.
unsigned char namedKeyByte(unsigned long keysym);
// mapping: X's keyboard mapping, perCode symbols per key code, index 0 the
// unshifted one, 0 for none. delivers: whether freeglut delivers a key for
// a symbol. Each symbol is listed once, for the first key code that has it;
// a symbol some key gives unshifted is never listed (it is that key's own).
std::vector<Rebind> namedKeyRebinds(const std::vector<unsigned long>& mapping, int perCode,
                                    const std::function<bool(unsigned long)>& delivers);

// The kit's code for a GLUT special key, or 0 for a key the kit delivers no
// code for. Delivered are exactly the keys of classic GLUT: F1 to F12 and
// the arrows, page up and down, home, end and insert, each as
// OF_KEY_MODIFIER plus GLUT's number. freeglut's further keys (Num Lock,
// Super, keypad begin and delete, and Shift, Control and Alt themselves) are
// dropped.
int specialKeyCode(int glutKey);

// What one key or button callback gives the core: the modifier mask in force
// and the key to deliver (0: none).
struct Input {
    int modifiers = 0;  // OF_MODIFIER_*
    int key = 0;
};

// The modifier state, one flag per physical key, so that letting go of one
// of two held Shift (Control, Alt) keys leaves Shift down.
//
// GLUT answers the modifier query only inside key and button callbacks, and
// then with the state just before that event; freeglut reports the six
// modifier keys themselves as special keys. Both are combined here: every
// callback first takes GLUT's answer as the truth (a modifier it says is up
// has neither key down; one it says is down while no key of it is known to
// be down, pressed before the window saw it, is held on an unknown side),
// then applies the modifier key of the event itself, if it is one. Motion
// callbacks get no answer from GLUT; the window asks X for its modifier
// state then and observes that instead.
class ModifierKeys {
public:
    // A character key or a mouse button, with GLUT's modifier answer.
    int observe(int glutMask);
    // A special key going down or up, with GLUT's modifier answer.
    Input special(int glutKey, bool down, int glutMask);
    int mask() const;

private:
    // Per modifier (Shift, Control, Alt): the left key, the right key, and a
    // key on an unknown side.
    enum : unsigned { kLeft = 1, kRight = 2, kUnsided = 4 };
    unsigned held_[3] = {0, 0, 0};
};

}  // namespace ofGlut
