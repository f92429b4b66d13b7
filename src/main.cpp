/*
 * Opens a 1280 by 720 window without vertical sync and hands control to the editor object.
 */
#include "ofMain.h"
#include "testApp.h"

int main(int, char**) {
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 1280, 720, OF_WINDOW);
    ofSetFrameRate(60);
    ofSetVerticalSync(false);
    ofSetWindowTitle("Tamsel's Quillform v0.1");
    ofRunApp(new testApp());
    return 0;
}
