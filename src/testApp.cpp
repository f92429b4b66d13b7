/*
 * Picks the edited key frame and keeps the origin at the window centre.
 */
#include "testApp.h"

std::vector<ofxPoint2f>& testApp::currentShape() { return viewingStart ? startShape : endShape; }

void testApp::windowResized(int w, int h) {
    int hx = w / 2;
    int hy = h / 2;
    origin = ofxPoint2f(static_cast<float>(hx), static_cast<float>(hy));
}
