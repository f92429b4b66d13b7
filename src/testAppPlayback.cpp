#include "testApp.h"

void testApp::update() {}

std::vector<ofxPoint2f> testApp::interpolateShapes(float) { return startShape; }
