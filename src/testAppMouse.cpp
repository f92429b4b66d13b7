#include "testApp.h"

void testApp::mousePressed(int, int, int) {}
void testApp::mouseDragged(int, int, int) {}
void testApp::mouseReleased(int, int, int) {}
void testApp::mouseMoved(int, int) {}
void testApp::setPoint(int, ofxPoint2f&, bool) {}
