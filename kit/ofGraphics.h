#pragma once
// The kit's 2-D drawing. Every call records into the current frame's draw
// list (ofDrawList.h); nothing here calls OpenGL.

#include "ofDrawList.h"

#include <string>

// Background colour: the display turn clears the window to it.
void ofBackground(int r, int g, int b);

void ofSetColor(int r, int g, int b);
void ofSetColor(int r, int g, int b, int a);
void ofSetColor(int hexColor);  // 0xRRGGBB, opaque
void ofFill();
void ofNoFill();
void ofSetRectMode(ofRectMode mode);
void ofEnableAlphaBlending();
void ofDisableAlphaBlending();
void ofEnableSmoothing();
void ofDisableSmoothing();
void ofSetLineWidth(float width);

void ofPushMatrix();
void ofPopMatrix();
void ofTranslate(float x, float y, float z = 0.0f);

void ofLine(float x1, float y1, float x2, float y2);
void ofCircle(float x, float y, float radius);  // a regular 22-gon
void ofRect(float x, float y, float w, float h);

void ofBeginShape();
void ofVertex(float x, float y);
// Appends 20 samples (t = i / 19) of the cubic from the shape's last vertex.
void ofBezierVertex(float x1, float y1, float x2, float y2, float x3, float y3);
void ofEndShape(bool close = false);

// Fixed 8 x 14 bitmap font; (x, y) is the left end of the first baseline.
void ofDrawBitmapString(const std::string& text, float x, float y);

// The state that the next primitive would be drawn with.
const ofDrawState& ofGetDrawState();

// Frame recording, driven by the main loop's display turn.
void ofBeginFrameRecording(int width, int height);
const ofDrawList& ofGetFrameDrawList();
