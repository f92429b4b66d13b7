/*
 * zoomedCopy returns the list it is given, point for point.
 */
#include "testApp.h"

void testApp::draw() {}

std::vector<ofxPoint2f> testApp::zoomedCopy(const std::vector<ofxPoint2f>& list) { return list; }

void testApp::drawHelp() {}
