// Saving and loading key frames in the "SavedShapes.xml" document.

#include "testApp.h"
#include "testAppRecord.h"

#include <cstdio>
#include <ctime>

// One reading of the clock serves date and time, so a save at midnight cannot mix two days.
void openRecord(ofxXmlSettings& xml, const char* tag, bool withSeconds) {
    xml.addTag(tag);
    int n = xml.getNumTags(tag);
    xml.pushTag(tag, n - 1);
    xml.addTag("Meta");

    std::tm now = ofGetLocalTime();
    xml.setValue("Meta:Date",
                 ofToString(now.tm_mday) + "/" + ofToString(now.tm_mon + 1) + "/" + ofToString(now.tm_year + 1900), 0);
    std::string time = ofToString(now.tm_hour) + ":" + ofToString(now.tm_min);
    if (withSeconds) time += ":" + ofToString(now.tm_sec);
    xml.setValue("Meta:Time", time, 0);
}

void appendPoints(ofxXmlSettings& xml, int which, const std::vector<ofxPoint2f>& points) {
    xml.addTag("Points");
    xml.pushTag("Points", which);
    for (size_t i = 0; i < points.size(); ++i) {
        int j = xml.addTag("Point");
        xml.setValue("Point:x", static_cast<double>(points[i].x), j);
        xml.setValue("Point:y", static_cast<double>(points[i].y), j);
    }
    xml.popTag();
}

namespace {

const char* const FILE_NAME = "SavedShapes.xml";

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
    openRecord(xml, "Animation", true);

    appendPoints(xml, 0, startShape);
    appendPoints(xml, 1, endShape);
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

    openRecord(xml, "Shape", false);

    appendPoints(xml, 0, s);
    xml.popTag();

    if (xml.saveFile(FILE_NAME)) std::printf("Shape saved to XML!\n");
}
