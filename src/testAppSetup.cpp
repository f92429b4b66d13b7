#include "testApp.h"

void testApp::setup() {}
