/*
 * Gives the editor its start state: a random seed, a black background, the origin at the window's
 * centre and every panel-bound field set before the panel binds it. It then builds the panel's two
 * pages, loads the saved shapes and starts both key frames as the same four-point outline.
 */
#include "testApp.h"

void testApp::setup() {
    ofSeedRandom();
    ofBackground(0, 0, 0);
    fullscreen = false;
    selectedPoint = -1;
    int h = ofGetHeight();
    int w = ofGetWidth();
    // Integer halves: a 1281-pixel width puts the origin at x = 640.
    origin = ofxPoint2f(static_cast<float>(w / 2), static_cast<float>(h / 2));

    gridSize = 10;
    zoom = 100;
    fillShape = false;
    drawHandles = true;
    drawPoints = true;
    snapFirstLast = true;
    snapToGrid = false;
    drawGrid = true;
    previewing = false;
    animationStage = 0.0f;
    animationSpeed = 0.5f;
    play = false;
    viewingStart = true;

    // Every bound field has its start value by now: each slider starts from it.
    // The first add also builds the panel's header and page 1.
    gui.addSlider("Zoom", zoom, 20, 400);
    gui.addToggle("Fill Shape", fillShape);
    gui.addToggle("Draw Handles", drawHandles);
    gui.addToggle("Draw Points", drawPoints);
    gui.addToggle("Snap First & Last Points", snapFirstLast);
    gui.addToggle("Draw Grid", drawGrid);
    gui.addToggle("Snap to Grid", snapToGrid);
    gui.addSlider("Grid Size", gridSize, 1, 100);
    gui.addPage("Animation");
    gui.addSlider("Animation Speed", animationSpeed, 0.1f, 3.0f, 0);
    gui.addToggle("Play", play);
    gui.addSlider("Animation Stage", animationStage, 0, 100, 0);
    // Shows page 1 again, the page the first add built, after the Animation page was added.
    gui.setPage(1);
    gui.setVisible(true);

    xml.loadFile("SavedShapes.xml");
    startShape.push_back(ofxPoint2f(0, -1));
    startShape.push_back(ofxPoint2f(1, -1));
    startShape.push_back(ofxPoint2f(1, 1));
    startShape.push_back(ofxPoint2f(0, 1));
    // Equal sizes let interpolateShapes blend the two frames; with unequal sizes it returns
    // startShape unchanged.
    endShape = startShape;

    showHelp = true;
}
