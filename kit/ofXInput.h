#pragma once
// What the GLUT window reads from X itself, where GLUT cannot say. freeglut
// runs on Xlib; these work on its connection (the display of the current
// GLX context) and take no event away from it.

namespace ofX {

// The modifier state as of the input event freeglut is handling, as GLUT's
// mask (ofGlut::ACTIVE_*): for motion, where GLUT gives none, and so also
// modifier changes GLUT never reported (Alt pressed while Shift is held comes
// as Meta, with no callback; a change made while another window had the
// keyboard focus). It is the state the next queued input event carries, or
// with none queued the state X holds now, so a key that went down after the
// event (still queued behind it) does not count for it.
int modifiersOfEventHandled();

// From now on a key the editor names delivers its character through
// freeglut also where a held modifier makes X report another symbol that
// freeglut has no key for (Shift+Tab: ISO_Left_Tab gives Tab), under every
// modifier state. It asks Xlib to translate those symbols to the
// character, so freeglut hands the key on with the event's own modifiers.
void deliverNamedKeys();

// Whether a window manager runs that makes a window full screen when asked
// to (the extended window manager hints' full-screen state).
bool windowManagerFullScreen();

}  // namespace ofX
