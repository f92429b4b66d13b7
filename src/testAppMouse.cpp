// Mouse editing: select and drag points, double-click to insert an anchor,
// Alt-click to delete one, Shift-drag to move the key frame and Alt-drag to
// scale it about the window centre.

#include "testApp.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr float kPickRadius = 5.0f;    // pixels
constexpr float kInsertRadius = 3.0f;  // pixels
constexpr int kSamplesPerSegment = 200;
constexpr int kDoubleClickMillis = 200;
constexpr size_t kMinPointsForDelete = 4;  // delete only while there are more

// Nearest multiple of the grid spacing, halves away from zero; the quotient
// is taken in double so that, say, 1.5 is not pulled to 1 by float error.
float snapToSpacing(float v, int spacing) {
    double q = static_cast<double>(v) / static_cast<double>(spacing);
    return static_cast<float>(static_cast<double>(spacing) * std::round(q));
}

}  // namespace

void testApp::mousePressed(int x, int y, int) {
    std::vector<ofxPoint2f>& s = currentShape();
    ofxPoint2f p = ofxPoint2f(static_cast<float>(x), static_cast<float>(y)) - origin;
    selectedPoint = -1;
    const float z = static_cast<float>(zoom);

    bool doubleClick = false;
    if (hadPress && p == lastPressPosition) doubleClick = ofGetElapsedTimeMillis() - lastPressTime <= kDoubleClickMillis;

    if (doubleClick) {
        // Only the segments present now are examined; each split pushes the
        // rest of the key frame three places on.
        const int n = static_cast<int>(s.size());
        int shift = 0;
        for (int b0 = 0; b0 < n - 3; b0 += 3) {
            const int b = b0 + shift;
            for (int i = 0; i < kSamplesPerSegment; ++i) {
                float t = static_cast<float>(i) / static_cast<float>(kSamplesPerSegment);
                ofxPoint2f q;
                q = bezierPoint(s[b], s[b + 1], s[b + 2], s[b + 3], t);
                q *= z;
                if (p.distance(q) < kInsertRadius) {
                    splitSegment(b + 2, t);
                    shift += 3;
                    break;
                }
            }
        }
    } else {
        for (int i = 0; i < static_cast<int>(s.size()); ++i) {
            if (p.distance(s[i] * z) < kPickRadius) {
                if (i % 3 == 0 && keyMap.isAltDown() && s.size() > kMinPointsForDelete) {
                    deleteAnchor(i);
                } else {
                    selectedPoint = i;
                    std::printf("User selected point %d\n", i);
                }
            }
        }
        if (selectedPoint == -1) std::printf("No point selected by user!\n");
    }

    lastPressTime = ofGetElapsedTimeMillis();
    lastPressPosition = p;
    hadPress = true;
}

void testApp::mouseDragged(int x, int y, int) {
    std::vector<ofxPoint2f>& s = currentShape();
    // The key frame may have shrunk under the selection ("L", Alt-click).
    if (selectedPoint < 0 || selectedPoint >= static_cast<int>(s.size())) return;
    ofxPoint2f pt(static_cast<float>(x), static_cast<float>(y));
    const int sel = selectedPoint;

    if (keyMap.isShiftDown() && !keyMap.isAltDown()) {
        // Translate: only the dragged point is snapped, the rest follow it.
        ofxPoint2f old = s[sel];
        setPoint(sel, pt, false);
        ofxPoint2f d = old - s[sel];
        for (int i = 0; i < static_cast<int>(s.size()); ++i)
            if (i != sel) s[i] -= d;
    } else if (keyMap.isAltDown() && !keyMap.isShiftDown()) {
        // Scale about the window centre by the dragged point's move, per axis.
        ofxPoint2f old = s[sel];
        setPoint(sel, pt, false);
        ofxPoint2f r = s[sel] / old;
        for (int i = 0; i < static_cast<int>(s.size()); ++i)
            if (i != sel) s[i] *= r;
    } else {
        setPoint(sel, pt, !keyMap.isControlDown());
    }
}

void testApp::mouseReleased(int, int, int) { selectedPoint = -1; }

void testApp::mouseMoved(int, int) {}

void testApp::setPoint(int i, ofxPoint2f& point, bool moveHandles) {
    std::vector<ofxPoint2f>& s = currentShape();
    if (i < 0 || i >= static_cast<int>(s.size())) return;
    const int last = static_cast<int>(s.size()) - 1;

    point = point - origin;
    if (snapFirstLast && (i == 0 || i == last)) point.x = 0.0f;
    // A spacing below 1 has no grid to snap to (and would divide by zero).
    if (snapToGrid && gridSize > 0) {
        point.x = snapToSpacing(point.x, gridSize);
        point.y = snapToSpacing(point.y, gridSize);
    }
    point = point / static_cast<float>(zoom);

    if (i % 3 == 0 && moveHandles) {
        ofxPoint2f d = point - s[i];
        if (i > 0) s[i - 1] += d;
        if (i < last) s[i + 1] += d;
    }
    s[i] = point;
}
