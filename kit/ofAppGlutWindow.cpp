#include "ofAppGlutWindow.h"

#include "ofConstants.h"
#include "ofGLBackend.h"
#include "ofLoopCore.h"

#include <GL/glut.h>

namespace {

int windowX = 0, windowY = 0;  // remembered on the way into full screen

// GLUT answers the modifier query only inside key and button callbacks;
// the core keeps the answer for the motion events that follow.
void readModifiers() { ofLoop::setModifiers(glutGetModifiers()); }

void onDisplay() { ofLoop::displayTurn(); }
void onIdle() { ofLoop::idleTurn(); }
void onReshape(int w, int h) { ofLoop::resized(w, h); }
void onKeyboard(unsigned char key, int, int) { readModifiers(); ofLoop::keyDown(key); }
void onKeyboardUp(unsigned char key, int, int) { readModifiers(); ofLoop::keyUp(key); }
void onSpecial(int key, int, int) { readModifiers(); ofLoop::specialDown(key); }
void onSpecialUp(int key, int, int) { readModifiers(); ofLoop::specialUp(key); }
void onMouse(int button, int state, int x, int y) {
    readModifiers();
    ofLoop::mouseButton(button, state == GLUT_DOWN, x, y);
}
void onMotion(int x, int y) { ofLoop::mouseMotion(x, y); }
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
    createdWidth_ = width;
    createdHeight_ = height;
    if (screenMode == OF_FULLSCREEN) glutFullScreen();

    ofWindowOps ops;
    ops.present = [](const ofDrawList& frame) {
        ofGLRender(frame);
        glutSwapBuffers();
    };
    ops.postRedisplay = [] { glutPostRedisplay(); };
    ops.applyFullscreen = [this](bool full) {
        if (full) {
            windowX = glutGet(GLUT_WINDOW_X);
            windowY = glutGet(GLUT_WINDOW_Y);
            glutFullScreen();
        } else {
            glutReshapeWindow(createdWidth_, createdHeight_);
            glutPositionWindow(windowX, windowY);
        }
    };
    ofLoop::attachWindow(ops, width, height);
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

void ofAppGlutWindow::setVerticalSync(bool on) { ofGLSetSwapInterval(on ? 1 : 0); }
