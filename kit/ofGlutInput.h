#pragma once
// GLUT's key and modifier numbers turned into the kit's codes. Only the GLUT
// window uses this; it is kept free of GLUT itself so tests can check every
// case without a window system.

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
// callbacks get no answer from GLUT and keep the mask of the last callback.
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
