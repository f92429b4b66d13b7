#pragma once
// The kit's 3-D point: three 32-bit floats. Arithmetic lives in the
// point-type addon (ofxPoint2f); this base only holds the coordinates.

class ofPoint {
public:
    float x, y, z;
    ofPoint() : x(0.0f), y(0.0f), z(0.0f) {}
    ofPoint(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    virtual ~ofPoint() = default;
    ofPoint(const ofPoint&) = default;
    ofPoint& operator=(const ofPoint&) = default;
};
