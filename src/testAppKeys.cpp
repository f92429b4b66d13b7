#include "testApp.h"

void testApp::keyPressed(int) {}
void testApp::keyReleased(int) {}
void testApp::toggleFullscreen() {}
