#include "testApp.h"

void testApp::saveAnimation() {}
void testApp::loadAnimation(int) {}
void testApp::saveShape() {}
