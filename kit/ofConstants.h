#pragma once
// Constants shared by the kit and the programs built on it.

enum ofWindowMode { OF_WINDOW = 0, OF_FULLSCREEN = 1 };

enum ofRectMode { OF_RECTMODE_CORNER = 0, OF_RECTMODE_CENTER = 1 };

// Key codes: a character key is its byte read unsigned (0 to 255); a special
// key is this base plus its number, F1 to F12 being 1 to 12 and the arrows,
// page up and down, home, end and insert 100 to 108 (GLUT's numbering). No
// other key, and no modifier key alone, has a code.
constexpr int OF_KEY_MODIFIER = 0x0100;
constexpr int OF_KEY_RETURN = 13;
constexpr int OF_KEY_ESC = 27;
constexpr int OF_KEY_TAB = 9;
constexpr int OF_KEY_BACKSPACE = 8;
constexpr int OF_KEY_DEL = 127;
constexpr int OF_KEY_F1 = 1 + OF_KEY_MODIFIER;
constexpr int OF_KEY_F12 = 12 + OF_KEY_MODIFIER;
constexpr int OF_KEY_LEFT = 100 + OF_KEY_MODIFIER;
constexpr int OF_KEY_UP = 101 + OF_KEY_MODIFIER;
constexpr int OF_KEY_RIGHT = 102 + OF_KEY_MODIFIER;
constexpr int OF_KEY_DOWN = 103 + OF_KEY_MODIFIER;
constexpr int OF_KEY_PAGE_UP = 104 + OF_KEY_MODIFIER;
constexpr int OF_KEY_PAGE_DOWN = 105 + OF_KEY_MODIFIER;
constexpr int OF_KEY_HOME = 106 + OF_KEY_MODIFIER;
constexpr int OF_KEY_END = 107 + OF_KEY_MODIFIER;
constexpr int OF_KEY_INSERT = 108 + OF_KEY_MODIFIER;

// Modifier bits: which of Shift, Control and Alt are down.
constexpr int OF_MODIFIER_SHIFT = 1;
constexpr int OF_MODIFIER_CONTROL = 2;
constexpr int OF_MODIFIER_ALT = 4;

constexpr int OF_DEFAULT_WINDOW_WIDTH = 1280;
constexpr int OF_DEFAULT_WINDOW_HEIGHT = 720;
