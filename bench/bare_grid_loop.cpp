// A bare GLUT program drawing the editor's grid and axes at 1280 x 720, the
// yardstick scripts/bench-cpu.sh measures the editor's CPU against. No kit
// drawing: plain OpenGL in a window made as the kit makes its own
// (double-buffered RGBA, no depth, no stencil, vertical sync off), paced and
// swapped as the kit's main loop does it.
//
//   bare_grid_loop [lines|quads|clear]
//     lines  the grid and axes as GL lines through whole coordinates, shifted
//            by 3/8 of a pixel as the kit's backend shifts them (default)
//     quads  the same pixels as one-pixel-wide quads on pixel edges
//     clear  clearing and swapping alone
//
// Prints the frames drawn in each second ("fps N"); Escape ends it.

#include "ofGlxSwapControl.h"

#include <GL/gl.h>
#include <GL/glut.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kGrid = 10;  // the editor's default spacing
constexpr float kPixelShift = 0.375f;
constexpr int kBudgetMillis = static_cast<int>(1000.0f / 60.0f);  // as the kit's loop rounds it

enum class Mode { Lines, Quads, Clear };

struct Loop {
    Mode mode = Mode::Lines;
    bool frameDrawn = false;
    long long lastIdleMillis = 0;
    long long secondStartMillis = 0;
    int framesThisSecond = 0;
};

Loop& loop() {
    static Loop l;
    return l;
}

long long nowMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Each line of the grid and axes: vertical ones at x = at, horizontal at y = at,
// in the editor's order and colours (grid 30, axes 50 over it).
template <class Emit>
void forEachLine(Emit emit) {
    const int cx = kWidth / 2, cy = kHeight / 2;
    for (int j = kGrid; j < cx; j += kGrid) {
        emit(true, cx + j, 30);
        emit(true, cx - j, 30);
    }
    for (int j = kGrid; j < cy; j += kGrid) {
        emit(false, cy + j, 30);
        emit(false, cy - j, 30);
    }
    emit(true, cx, 50);
    emit(false, cy, 50);
}

void drawLines() {
    glTranslatef(kPixelShift, kPixelShift, 0.0f);
    glBegin(GL_LINES);
    forEachLine([](bool vertical, int at, int grey) {
        glColor3ub(grey, grey, grey);
        if (vertical) {
            glVertex2i(at, 0);
            glVertex2i(at, kHeight);
        } else {
            glVertex2i(0, at);
            glVertex2i(kWidth, at);
        }
    });
    glEnd();
}

void drawQuads() {
    glBegin(GL_QUADS);
    forEachLine([](bool vertical, int at, int grey) {
        glColor3ub(grey, grey, grey);
        const int x0 = vertical ? at : 0, x1 = vertical ? at + 1 : kWidth;
        const int y0 = vertical ? 0 : at, y1 = vertical ? kHeight : at + 1;
        glVertex2i(x0, y0);
        glVertex2i(x1, y0);
        glVertex2i(x1, y1);
        glVertex2i(x0, y1);
    });
    glEnd();
}

void onDisplay() {
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, kWidth, kHeight, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    if (loop().mode == Mode::Lines) drawLines();
    else if (loop().mode == Mode::Quads) drawQuads();
    glutSwapBuffers();

    Loop& l = loop();
    l.frameDrawn = true;
    l.framesThisSecond++;
    const long long now = nowMillis();
    if (now - l.secondStartMillis >= 1000) {
        std::printf("fps %d\n", l.framesThisSecond);
        std::fflush(stdout);
        l.framesThisSecond = 0;
        l.secondStartMillis = now;
    }
}

// The kit's pacing: after a frame, sleep what is left of the budget counted
// from the previous idle turn, then ask for the next frame.
void onIdle() {
    Loop& l = loop();
    if (l.frameDrawn) {
        const long long spent = nowMillis() - l.lastIdleMillis;
        if (spent < kBudgetMillis) std::this_thread::sleep_for(std::chrono::milliseconds(kBudgetMillis - spent));
    }
    l.lastIdleMillis = nowMillis();
    glutPostRedisplay();
}

void onKeyboard(unsigned char key, int, int) {
    if (key == 27) std::exit(0);
}

}  // namespace

int main(int argc, char** argv) {
    glutInit(&argc, argv);
    const char* mode = argc > 1 ? argv[1] : "lines";
    if (std::strcmp(mode, "lines") == 0) loop().mode = Mode::Lines;
    else if (std::strcmp(mode, "quads") == 0) loop().mode = Mode::Quads;
    else if (std::strcmp(mode, "clear") == 0) loop().mode = Mode::Clear;
    else {
        std::fprintf(stderr, "usage: bare_grid_loop [lines|quads|clear]\n");
        return 2;
    }
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGBA);
    glutInitWindowSize(kWidth, kHeight);
    const std::string title = std::string("bare grid loop: ") + mode;
    glutCreateWindow(title.c_str());
    ofGlxSetSwapInterval(0);
    glutDisplayFunc(onDisplay);
    glutIdleFunc(onIdle);
    glutKeyboardFunc(onKeyboard);
    loop().lastIdleMillis = loop().secondStartMillis = nowMillis();
    glutMainLoop();
    return 0;
}
