#include "testApp.h"

#include <cstdio>

void lerpPoint(ofPoint& out, const ofPoint& a, const ofPoint& b, float t) {
    // Difference, product and sum at extended precision; one rounding per component.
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

void testApp::splitSegment(int index, float t) {
    // Outside the segment's four points of either key frame there is nothing to split.
    if (index < 2 || index + 1 >= static_cast<int>(startShape.size()) ||
        index + 1 >= static_cast<int>(endShape.size()))
        return;

    // The same blends as bezierPoint, so the new anchor in the hit-tested key
    // frame is bit for bit the sample that the double click reached.
    std::vector<ofxPoint2f> run(3);
    for (std::vector<ofxPoint2f>* shape : {&startShape, &endShape}) {
        std::vector<ofxPoint2f>& s = *shape;
        ofxPoint2f a, b, c, q0, q1, q2;
        lerpPoint(a, s[index - 2], s[index - 1], t);
        lerpPoint(b, s[index - 1], s[index], t);
        lerpPoint(c, s[index], s[index + 1], t);
        lerpPoint(q0, a, b, t);
        lerpPoint(q2, b, c, t);
        lerpPoint(q1, q0, q2, t);
        s[index - 1] = a;
        s[index] = c;
        run[0] = q0;
        run[1] = q1;
        run[2] = q2;
        s.insert(s.begin() + index, run.begin(), run.end());
    }
}

void testApp::deleteAnchor(int i) {
    // The range comes from the start shape and is cut from both key frames.
    const int n = static_cast<int>(startShape.size());
    if (i < 0 || i >= n) return;
    const int first = i > 0 ? i - 1 : i;
    const int length = 1 + (i > 0 ? 1 : 0) + (i < n - 1 ? 1 : 0);
    if (first + length > static_cast<int>(endShape.size())) return;
    startShape.erase(startShape.begin() + first, startShape.begin() + first + length);
    endShape.erase(endShape.begin() + first, endShape.begin() + first + length);
}

void testApp::scaleShape(float factor) {
    std::vector<ofxPoint2f>& s = currentShape();
    for (size_t i = 0; i < s.size(); ++i) s[i] *= factor;
}

void testApp::printPoints(const std::vector<ofxPoint2f>& points) {
    std::printf("%d points in vector:\n", static_cast<int>(points.size()));
    for (size_t i = 0; i < points.size(); ++i) {
        int k = static_cast<int>(i);
        std::printf("[%d].x = %f, [%d].y = %f\n", k, static_cast<double>(points[i].x), k,
                    static_cast<double>(points[i].y));
    }
}
