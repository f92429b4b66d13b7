#include "ofXInput.h"

#include "ofGlutInput.h"

#include <GL/glx.h>
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <vector>

static_assert(ofGlut::X_SHIFT_MASK == ShiftMask && ofGlut::X_CONTROL_MASK == ControlMask &&
              ofGlut::X_MOD1_MASK == Mod1Mask);

namespace {

// A symbol that keeps its own meaning: freeglut delivers a key for it (a
// character, or one of its special keys), or it is a function, cursor,
// keypad or modifier key.
bool ownKey(Display* display, unsigned long sym) {
    if (IsModifierKey(sym) || IsFunctionKey(sym) || IsCursorKey(sym) || IsMiscFunctionKey(sym) ||
        IsKeypadKey(sym) || IsPFKey(sym))
        return true;
    KeySym s = sym;
    char text[8];
    int extra = 0;
    return XkbTranslateKeySym(display, &s, 0, text, sizeof text, &extra) > 0;
}

// One symbol of a key in each of X's eight modifiers (Shift, Lock,
// Control, Mod1 to Mod5), NoSymbol for a modifier no key is in: a
// translation is bound to modifier states named by such symbols.
std::vector<KeySym> modifierSymbols(Display* display) {
    std::vector<KeySym> out(8, NoSymbol);
    XModifierKeymap* map = XGetModifierMapping(display);
    if (!map) return out;
    for (int bit = 0; bit < 8; ++bit) {
        for (int k = 0; k < map->max_keypermod; ++k) {
            const KeyCode code = map->modifiermap[bit * map->max_keypermod + k];
            const KeySym sym = code ? XkbKeycodeToKeysym(display, code, 0, 0) : NoSymbol;
            if (sym != NoSymbol) {
                out[static_cast<size_t>(bit)] = sym;
                break;
            }
        }
    }
    XFreeModifiermap(map);
    return out;
}

// The modifier state the first input event in the queue carries: the state
// just before it, so the state as of the event being handled when nothing
// changed between the two.
struct QueuedState {
    bool found = false;
    unsigned state = 0;
};

Bool firstQueuedState(Display*, XEvent* event, XPointer arg) {
    QueuedState* first = reinterpret_cast<QueuedState*>(arg);
    if (first->found) return False;
    switch (event->type) {
        case KeyPress:
        case KeyRelease: first->state = event->xkey.state; break;
        case ButtonPress:
        case ButtonRelease: first->state = event->xbutton.state; break;
        case MotionNotify: first->state = event->xmotion.state; break;
        case EnterNotify:
        case LeaveNotify: first->state = event->xcrossing.state; break;
        default: return False;
    }
    first->found = true;
    return False;  // looked at, never taken from freeglut
}

}  // namespace

namespace ofX {

int modifiersOfEventHandled() {
    Display* display = glXGetCurrentDisplay();
    if (!display) return 0;
    // The pointer query is a round trip: once it is answered, every event X
    // sent before the answer is in the queue.
    Window root, child;
    int rootX, rootY, x, y;
    unsigned int now = 0;
    XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &x, &y, &now);
    QueuedState first;
    XEvent unused;
    XCheckIfEvent(display, &unused, firstQueuedState, reinterpret_cast<XPointer>(&first));
    return ofGlut::glutMaskFromX(first.found ? first.state : now);
}

void deliverNamedKeys() {
    Display* display = glXGetCurrentDisplay();
    if (!display) return;
    int minCode = 0, maxCode = 0, perCode = 0;
    XDisplayKeycodes(display, &minCode, &maxCode);
    KeySym* syms = XGetKeyboardMapping(display, static_cast<KeyCode>(minCode), maxCode - minCode + 1, &perCode);
    if (!syms) return;
    const std::vector<unsigned long> mapping(syms, syms + static_cast<size_t>(maxCode - minCode + 1) * perCode);
    XFree(syms);
    const std::vector<ofGlut::Rebind> rebinds =
        ofGlut::namedKeyRebinds(mapping, perCode, [display](unsigned long sym) { return ownKey(display, sym); });
    if (rebinds.empty()) return;

    // Xlib matches a translation against the modifiers an event holds
    // beyond those its symbol used up, exactly: so one per modifier state.
    const std::vector<KeySym> modifiers = modifierSymbols(display);
    for (unsigned state = 0; state < 256; ++state) {
        std::vector<KeySym> held;
        bool possible = true;
        for (unsigned bit = 0; bit < 8 && possible; ++bit) {
            if (!(state & (1u << bit))) continue;
            possible = modifiers[bit] != NoSymbol;
            held.push_back(modifiers[bit]);
        }
        if (!possible) continue;
        for (const ofGlut::Rebind& r : rebinds) {
            XRebindKeysym(display, r.keysym, held.data(), static_cast<int>(held.size()), &r.byte, 1);
        }
    }
}

bool windowManagerFullScreen() {
    Display* display = glXGetCurrentDisplay();
    if (!display) return false;
    const Atom supported = XInternAtom(display, "_NET_SUPPORTED", True);
    const Atom fullScreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", True);
    if (supported == None || fullScreen == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, DefaultRootWindow(display), supported, 0, 4096, False, XA_ATOM, &type, &format,
                           &count, &after, &data) != Success)
        return false;
    bool found = false;
    if (data && type == XA_ATOM && format == 32) {
        const Atom* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count && !found; ++i) found = atoms[i] == fullScreen;
    }
    if (data) XFree(data);
    return found;
}

}  // namespace ofX
