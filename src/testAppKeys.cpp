// Keyboard commands: panel, view, copy, zoom, grid, full screen, help,
// save and load, and the bare-outline preview while "V" is held.

#include "testApp.h"

#include <climits>
#include <cmath>

namespace {

constexpr float kZoomStep = 1.25f;
constexpr int kLoadLastRecord = 13371337;  // past any record count: the last one

// Truncated toward zero; a product past the int range stays at its end
// instead of overflowing (holding "+" would otherwise wrap the zoom).
int truncatedZoom(double value) {
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(std::trunc(value));
}

int zoomedIn(int zoom) { return truncatedZoom(static_cast<double>(zoom) * kZoomStep); }
int zoomedOut(int zoom) { return truncatedZoom(static_cast<double>(zoom) / kZoomStep); }

}  // namespace

void testApp::keyPressed(int key) {
    // While the help screen is up, a key only takes it away.
    if (showHelp) {
        showHelp = false;
        return;
    }

    switch (key) {
        case 9:  // Tab
            gui.toggleVisible();
            break;
        case ' ':
            switchViewedShape();
            break;
        case '\'':
            snapToGrid = !snapToGrid;
            break;
        case '+':
        case '=':
            zoom = zoomedIn(zoom);
            break;
        case '-':
            zoom = zoomedOut(zoom);
            break;
        case '0':
            zoom = 100;
            break;
        case '1':
            gui.setPage(1);
            break;
        case '2':
            gui.setPage(2);
            break;
        case ';':
            drawGrid = !drawGrid;
            break;
        case 'C':
        case 'c':
            copyViewedShapeOntoTheOther();
            break;
        case 'F':
        case 'f':
            toggleFullscreen();
            break;
        case 'H':
        case 'h':
            showHelp = true;
            break;
        case 'L':
        case 'l':
            loadAnimation(kLoadLastRecord);
            break;
        case 'S':
        case 's':
            saveAnimation();
            break;
        case 'V':
        case 'v':
            startPreview();
            break;
        case 'Z':  // upper case only
            bakeZoom();
            break;
        default:
            break;
    }
}

void testApp::keyReleased(int key) {
    if (key == 'V' || key == 'v') endPreview();
}

// Space: the other key frame, with the stage at its end of the animation.
void testApp::switchViewedShape() {
    viewingStart = !viewingStart;
    animationStage = viewingStart ? 0.0f : 100.0f;
}

void testApp::copyViewedShapeOntoTheOther() {
    if (viewingStart) endShape = startShape;
    else startShape = endShape;
}

// The bare filled outline while "V" is held.
void testApp::startPreview() {
    // Key repeat while held must not overwrite the settings to give back.
    if (previewing) return;
    previewing = true;
    savedFillShape = fillShape;
    fillShape = true;
    savedDrawHandles = drawHandles;
    drawHandles = false;
    savedDrawPoints = drawPoints;
    drawPoints = false;
    savedDrawGrid = drawGrid;
    drawGrid = false;
}

void testApp::endPreview() {
    if (!previewing) return;
    previewing = false;
    fillShape = savedFillShape;
    drawHandles = savedDrawHandles;
    drawPoints = savedDrawPoints;
    drawGrid = savedDrawGrid;
}

// Both key frames scaled by the zoom so the outline stays put at zoom 100.
void testApp::bakeZoom() {
    if (zoom == 100) return;
    const float f = static_cast<float>(static_cast<double>(zoom) / 100.0);
    for (size_t i = 0; i < startShape.size(); ++i) {
        startShape[i].x *= f;
        startShape[i].y *= f;
        if (i < endShape.size()) {
            endShape[i].x *= f;
            endShape[i].y *= f;
        }
    }
    zoom = 100;
}

void testApp::toggleFullscreen() {
    fullscreen = !fullscreen;
    ofSetFullscreen(fullscreen);
}
