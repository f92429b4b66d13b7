#pragma once
// The 2-D point of the vector-math addon: x and y as 32-bit floats, z kept
// at whatever it holds (0 throughout the editor). Every operation stores
// its results as floats.

#include "ofPoint.h"

#include <cmath>

class ofxPoint2f : public ofPoint {
public:
    ofxPoint2f() : ofPoint() {}
    ofxPoint2f(float x_, float y_) : ofPoint(x_, y_, 0.0f) {}
    ofxPoint2f(const ofxPoint2f&) = default;
    ofxPoint2f& operator=(const ofxPoint2f&) = default;

    // From the kit's point: x and y copied, z of the target unchanged.
    ofxPoint2f& operator=(const ofPoint& p) {
        x = p.x;
        y = p.y;
        return *this;
    }

    // Exact equality of x and y; z is not compared, a NaN is never equal.
    bool operator==(const ofxPoint2f& p) const { return x == p.x && y == p.y; }
    bool operator!=(const ofxPoint2f& p) const { return !(*this == p); }

    ofxPoint2f& operator+=(const ofxPoint2f& p) {
        x += p.x;
        y += p.y;
        return *this;
    }
    ofxPoint2f operator-(const ofxPoint2f& p) const { return ofxPoint2f(x - p.x, y - p.y); }
    ofxPoint2f& operator-=(const ofxPoint2f& p) {
        x -= p.x;
        y -= p.y;
        return *this;
    }
    ofxPoint2f& operator*=(const ofxPoint2f& p) {
        x *= p.x;
        y *= p.y;
        return *this;
    }
    // A component whose divisor is exactly zero stays undivided.
    ofxPoint2f operator/(const ofxPoint2f& p) const {
        return ofxPoint2f(p.x != 0.0f ? x / p.x : x, p.y != 0.0f ? y / p.y : y);
    }

    ofxPoint2f operator*(float s) const { return ofxPoint2f(x * s, y * s); }
    ofxPoint2f& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // A divisor of exactly zero leaves the value unchanged.
    ofxPoint2f operator/(float s) const { return s != 0.0f ? ofxPoint2f(x / s, y / s) : ofxPoint2f(x, y); }
    ofxPoint2f& operator/=(float s) {
        if (s != 0.0f) {
            x /= s;
            y /= s;
        }
        return *this;
    }

    float distance(const ofxPoint2f& p) const {
        float vx = x - p.x;
        float vy = y - p.y;
        return static_cast<float>(std::sqrt(static_cast<double>(vx * vx + vy * vy)));
    }
};
