#include "ofAppGlutWindow.h"

#include "ofConstants.h"
#include "ofGLBackend.h"
#include "ofGlutInput.h"
#include "ofGlxSwapControl.h"
#include "ofLoopCore.h"
#include "ofXInput.h"

#include <GL/glut.h>
#if __has_include(<GL/freeglut_ext.h>)
#include <GL/freeglut_ext.h>  // the numbers of freeglut's further keys, nothing more
#endif

// The translation's numbers are GLUT's own.
static_assert(ofGlut::KEY_F1 == GLUT_KEY_F1 && ofGlut::KEY_F12 == GLUT_KEY_F12);
static_assert(ofGlut::KEY_LEFT == GLUT_KEY_LEFT && ofGlut::KEY_INSERT == GLUT_KEY_INSERT);
static_assert(ofGlut::ACTIVE_SHIFT == GLUT_ACTIVE_SHIFT && ofGlut::ACTIVE_CTRL == GLUT_ACTIVE_CTRL &&
              ofGlut::ACTIVE_ALT == GLUT_ACTIVE_ALT);
#ifdef GLUT_KEY_SHIFT_L
static_assert(ofGlut::KEY_NUM_LOCK == GLUT_KEY_NUM_LOCK && ofGlut::KEY_BEGIN == GLUT_KEY_BEGIN &&
              ofGlut::KEY_DELETE == GLUT_KEY_DELETE);
static_assert(ofGlut::KEY_SHIFT_L == GLUT_KEY_SHIFT_L && ofGlut::KEY_SHIFT_R == GLUT_KEY_SHIFT_R);
static_assert(ofGlut::KEY_CTRL_L == GLUT_KEY_CTRL_L && ofGlut::KEY_CTRL_R == GLUT_KEY_CTRL_R);
static_assert(ofGlut::KEY_ALT_L == GLUT_KEY_ALT_L && ofGlut::KEY_ALT_R == GLUT_KEY_ALT_R);
#endif
#ifdef GLUT_KEY_SUPER_L
static_assert(ofGlut::KEY_SUPER_L == GLUT_KEY_SUPER_L && ofGlut::KEY_SUPER_R == GLUT_KEY_SUPER_R);
#endif

namespace {

struct GlutWindow {
    int createdWidth = 0, createdHeight = 0;
    int x = 0, y = 0;  // remembered on the way into full screen
    // Full screen made by the window manager (else the window covers the
    // screen itself, from its corner).
    bool byWindowManager = false;
    // Leaving GLUT's full screen, freeglut puts back the size the window had
    // when it went full screen, over a reshape asked in the same step; so the
    // created size is asked once more a turn later.
    bool askSizeAgain = false;
    ofGlut::ModifierKeys modifiers;
};

GlutWindow& window() {
    static GlutWindow w;
    return w;
}

void restorePlace() {
    glutReshapeWindow(window().createdWidth, window().createdHeight);
    glutPositionWindow(window().x, window().y);
}

void onDisplay() {
    if (window().askSizeAgain) {
        window().askSizeAgain = false;
        restorePlace();
    }
    ofLoop::displayTurn();
}
void onIdle() { ofLoop::idleTurn(); }
void onReshape(int w, int h) { ofLoop::resized(w, h); }

// GLUT answers the modifier query only inside key and button callbacks, with
// the event's own state; for motion X is asked instead.
void observeModifiers() { ofLoop::setModifiers(window().modifiers.observe(glutGetModifiers())); }
void observeXModifiers() { ofLoop::setModifiers(window().modifiers.observe(ofX::modifiersOfEventHandled())); }

void onKeyboard(unsigned char key, int, int) {
    observeModifiers();
    ofLoop::keyDown(key);
}
void onKeyboardUp(unsigned char key, int, int) {
    observeModifiers();
    ofLoop::keyUp(key);
}
void onSpecial(int key, int, int) {
    const ofGlut::Input in = window().modifiers.special(key, true, glutGetModifiers());
    ofLoop::setModifiers(in.modifiers);
    if (in.key) ofLoop::keyDown(in.key);
}
void onSpecialUp(int key, int, int) {
    const ofGlut::Input in = window().modifiers.special(key, false, glutGetModifiers());
    ofLoop::setModifiers(in.modifiers);
    if (in.key) ofLoop::keyUp(in.key);
}
void onMouse(int button, int state, int x, int y) {
    observeModifiers();
    ofLoop::mouseButton(button, state == GLUT_DOWN, x, y);
}
void onMotion(int x, int y) {
    observeXModifiers();
    ofLoop::mouseMotion(x, y);
}
// Nothing asks the modifiers about a move with no button held (a press
// brings its own state), so X is not asked on every such move.
void onPassiveMotion(int x, int y) { ofLoop::mousePassive(x, y); }

}  // namespace

void ofAppGlutWindow::setupOpenGL(int width, int height, int screenMode) {
    static int argc = 1;
    static char name[] = "quillform";
    static char* argv[] = {name, nullptr};
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGBA);
    glutInitWindowSize(width, height);
    glutCreateWindow("");
    ofX::deliverNamedKeys();
    window().createdWidth = width;
    window().createdHeight = height;
    if (screenMode == OF_FULLSCREEN) glutFullScreen();
}

void ofAppGlutWindow::runAppViaInfiniteLoop(ofBaseApp* app) {
    glutDisplayFunc(onDisplay);
    glutIdleFunc(onIdle);
    glutReshapeFunc(onReshape);
    glutKeyboardFunc(onKeyboard);
    glutKeyboardUpFunc(onKeyboardUp);
    glutSpecialFunc(onSpecial);
    glutSpecialUpFunc(onSpecialUp);
    glutMouseFunc(onMouse);
    glutMotionFunc(onMotion);
    glutPassiveMotionFunc(onPassiveMotion);
    ofLoop::startRun(app);
    glutMainLoop();
}

void ofAppGlutWindow::setWindowTitle(const std::string& title) { glutSetWindowTitle(title.c_str()); }

void ofAppGlutWindow::setVerticalSync(bool on) { ofGlxSetSwapInterval(on ? 1 : 0); }

void ofAppGlutWindow::present(const ofDrawList& frame) {
    ofGLRender(frame);
    glutSwapBuffers();
}

void ofAppGlutWindow::postRedisplay() { glutPostRedisplay(); }

void ofAppGlutWindow::applyFullscreen(bool full) {
    if (full) {
        window().x = glutGet(GLUT_WINDOW_X);
        window().y = glutGet(GLUT_WINDOW_Y);
        window().askSizeAgain = false;
        window().byWindowManager = ofX::windowManagerFullScreen();
        if (window().byWindowManager) {
            glutFullScreen();
        } else {
            // Without a window manager GLUT's full screen keeps the window's
            // offset (from (100, 50) it lands at (-100, -50)).
            glutPositionWindow(0, 0);
            glutReshapeWindow(glutGet(GLUT_SCREEN_WIDTH), glutGet(GLUT_SCREEN_HEIGHT));
        }
    } else {
        restorePlace();
        window().askSizeAgain = window().byWindowManager;
    }
}
