#include "testApp.h"

void testApp::update() {
    if (!play) return;
    // Test and wrap on the exact sum; a float sum would round 99.9 + 0.1 to
    // 100 and stall there instead of wrapping.
    double s = static_cast<double>(animationSpeed) + static_cast<double>(animationStage);
    if (s > 100.0) s -= 100.0;
    animationStage = static_cast<float>(s);
}

std::vector<ofxPoint2f> testApp::interpolateShapes(float stage) {
    std::vector<ofxPoint2f> r = startShape;
    if (startShape.size() != endShape.size()) return r;
    // start + ((end - start) * stage) / 100, each step rounded to float.
    for (size_t i = 0; i < startShape.size(); ++i) {
        ofxPoint2f d = endShape[i] - startShape[i];
        ofxPoint2f e = d * stage;
        ofxPoint2f f = e / 100.0f;
        r[i] += f;
    }
    return r;
}
