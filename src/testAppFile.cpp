// Saving and loading key frames in the "SavedShapes.xml" document.

#include "testApp.h"

#include <cstdio>
#include <ctime>

namespace {

const char* const FILE_NAME = "SavedShapes.xml";

std::string dateText(const std::tm& now) {
    return ofToString(now.tm_mday) + "/" + ofToString(now.tm_mon + 1) + "/" + ofToString(now.tm_year + 1900);
}

// One Point with x and y for every point, inside the current Points.
void writePoints(ofxXmlSettings& xml, const std::vector<ofxPoint2f>& points) {
    for (size_t i = 0; i < points.size(); ++i) {
        int j = xml.addTag("Point");
        xml.setValue("Point:x", static_cast<double>(points[i].x), j);
        xml.setValue("Point:y", static_cast<double>(points[i].y), j);
    }
}

// c points from the Point elements of the current node; missing ones are (0, 0).
void readPoints(ofxXmlSettings& xml, int c, std::vector<ofxPoint2f>& into) {
    for (int j = 0; j < c; ++j) {
        double y = xml.getValue("Point:y", 0.0, j);
        double x = xml.getValue("Point:x", 0.0, j);
        into.push_back(ofxPoint2f(static_cast<float>(x), static_cast<float>(y)));
    }
}

}  // namespace

void testApp::saveAnimation() {
    xml.addTag("Animation");
    int n = xml.getNumTags("Animation");
    xml.pushTag("Animation", n - 1);
    xml.addTag("Meta");

    // One reading for both stamps, so a save at midnight cannot mix two days.
    std::tm now = ofGetLocalTime();
    xml.setValue("Meta:Date", dateText(now), 0);
    xml.setValue("Meta:Time", ofToString(now.tm_hour) + ":" + ofToString(now.tm_min) + ":" + ofToString(now.tm_sec),
                 0);

    xml.addTag("Points");
    xml.pushTag("Points", 0);
    writePoints(xml, startShape);
    xml.popTag();

    xml.addTag("Points");
    xml.pushTag("Points", 1);
    writePoints(xml, endShape);
    xml.popTag();
    xml.popTag();

    // A failed write says so itself; the record stays for the next save.
    if (xml.saveFile(FILE_NAME)) std::printf("Shape Animation saved to XML!\n");
}

void testApp::loadAnimation(int k) {
    int n = xml.getNumTags("Animation");
    if (n == 0) return;
    if (k >= n) k = n - 1;

    startShape.clear();
    endShape.clear();

    xml.pushTag("Animation", k);
    xml.pushTag("Points", 0);
    int c = xml.getNumTags("Point");
    readPoints(xml, c, startShape);
    xml.popTag();
    xml.pushTag("Points", 1);
    readPoints(xml, c, endShape);
    xml.popTag();
    xml.popTag();
}

void testApp::saveShape() {
    const std::vector<ofxPoint2f>& s = currentShape();

    xml.addTag("Shape");
    int n = xml.getNumTags("Shape");
    xml.pushTag("Shape", n - 1);
    xml.addTag("Meta");

    std::tm now = ofGetLocalTime();
    xml.setValue("Meta:Date", dateText(now), 0);
    xml.setValue("Meta:Time", ofToString(now.tm_hour) + ":" + ofToString(now.tm_min), 0);

    xml.addTag("Points");
    xml.pushTag("Points", 0);
    writePoints(xml, s);
    xml.popTag();
    xml.popTag();

    if (xml.saveFile(FILE_NAME)) std::printf("Shape saved to XML!\n");
}
