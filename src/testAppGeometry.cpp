#include "testApp.h"

void lerpPoint(ofPoint& out, const ofPoint& a, const ofPoint& b, float t) {
    out.x = static_cast<float>(a.x + static_cast<long double>(t) * (static_cast<long double>(b.x) - a.x));
    out.y = static_cast<float>(a.y + static_cast<long double>(t) * (static_cast<long double>(b.y) - a.y));
}

ofPoint bezierPoint(const ofPoint& p0, const ofPoint& p1, const ofPoint& p2, const ofPoint& p3, float t) {
    ofPoint a, b, c, d, e, r;
    lerpPoint(a, p0, p1, t);
    lerpPoint(b, p1, p2, t);
    lerpPoint(c, p2, p3, t);
    lerpPoint(d, a, b, t);
    lerpPoint(e, b, c, t);
    lerpPoint(r, d, e, t);
    return r;
}

void testApp::splitSegment(int, float) {}
void testApp::deleteAnchor(int) {}
void testApp::scaleShape(float) {}
void testApp::printPoints(const std::vector<ofxPoint2f>&) {}
