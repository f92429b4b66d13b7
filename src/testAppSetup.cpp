#include "testApp.h"

void testApp::setup() {
    ofSeedRandom();
    ofBackground(0, 0, 0);
    fullscreen = false;
    selectedPoint = -1;
    int h = ofGetHeight();
    int w = ofGetWidth();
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

    startShape.push_back(ofxPoint2f(0, -1));
    startShape.push_back(ofxPoint2f(1, -1));
    startShape.push_back(ofxPoint2f(1, 1));
    startShape.push_back(ofxPoint2f(0, 1));
    endShape = startShape;

    showHelp = true;
}
