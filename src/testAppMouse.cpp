// Mouse editing: select and drag points, double-click to insert an anchor,
// Alt-click to delete one, Shift-drag to move the key frame and Alt-drag to
// scale it about the window centre.

#include "testApp.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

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

// Slack on top of the radius. Every blend of de Casteljau's construction
// stays between its two ends (t < 1) and scaling by the zoom keeps the
// order, so a sample never leaves the box of the zoomed control points and
// no slack is needed; this only guards against a change in how samples are
// computed.
constexpr double kReachSlackPixels = 1.0 / 4096;
constexpr double kReachSlackRelative = 1.0 / (1 << 18);

// The zoomed box of four coordinates, with the slack added; false when it
// cannot be trusted. A sum that is not finite catches a NaN or an infinity
// in any of them (and turns away some huge finite ones, which is safe).
bool zoomedRange(float a, float b, float c, float d, float zoom, double& lo, double& hi) {
    if (!std::isfinite(a + b + c + d)) return false;
    float l = std::min(std::min(a, b), std::min(c, d)) * zoom;  // scaled as the samples are, in float
    float h = std::max(std::max(a, b), std::max(c, d)) * zoom;
    if (l > h) std::swap(l, h);  // a negative zoom
    if (!std::isfinite(l - h)) return false;
    const double slack = kReachSlackPixels + kReachSlackRelative * std::max(-double{l}, double{h});
    lo = l - slack;
    hi = h + slack;
    return true;
}

}  // namespace

bool firstSampleInReach(const ofxPoint2f* s, const ofxPoint2f& press, float zoom, float& t) {
    for (int i = 0; i < kSamplesPerSegment; ++i) {
        const float ti = static_cast<float>(i) / static_cast<float>(kSamplesPerSegment);
        ofxPoint2f q;
        q = bezierPoint(s[0], s[1], s[2], s[3], ti);
        q *= zoom;
        if (press.distance(q) < kInsertRadius) {
            t = ti;
            return true;
        }
    }
    return false;
}

bool segmentMayBeInReach(const ofxPoint2f* s, const ofxPoint2f& press, float zoom) {
    // At zoom 0 every sample sits at the centre; not worth a case of its own.
    if (zoom == 0.0f || !std::isfinite(zoom) || !std::isfinite(press.x) || !std::isfinite(press.y)) return true;
    double x0, x1, y0, y1;
    if (!zoomedRange(s[0].x, s[1].x, s[2].x, s[3].x, zoom, x0, x1) ||
        !zoomedRange(s[0].y, s[1].y, s[2].y, s[3].y, zoom, y0, y1))
        return true;
    // A hit needs both axes within the radius of the press.
    const double r = kInsertRadius + kReachSlackRelative * std::max(std::fabs(press.x), std::fabs(press.y));
    return press.x > x0 - r && press.x < x1 + r && press.y > y0 - r && press.y < y1 + r;
}

void testApp::mousePressed(int x, int y, int) {
    const ofxPoint2f p = ofxPoint2f(static_cast<float>(x), static_cast<float>(y)) - origin;
    selectedPoint = -1;

    bool doubleClick = false;
    if (hadPress && p == lastPressPosition) doubleClick = ofGetElapsedTimeMillis() - lastPressTime <= kDoubleClickMillis;

    if (doubleClick) insertAnchorsAt(p);
    else selectOrDeleteAt(p);

    lastPressTime = ofGetElapsedTimeMillis();
    lastPressPosition = p;
    hadPress = true;
}

void testApp::insertAnchorsAt(const ofxPoint2f& p) {
    std::vector<ofxPoint2f>& s = currentShape();
    const float z = static_cast<float>(zoom);
    // Only the segments present now are examined; each split pushes the
    // rest of the key frame three places on.
    const int n = static_cast<int>(s.size());
    int shift = 0;
    for (int b0 = 0; b0 < n - 3; b0 += 3) {
        const int b = b0 + shift;
        float t = 0.0f;
        // Most segments of a long outline lie far from the click: their box says so.
        if (segmentMayBeInReach(&s[b], p, z) && firstSampleInReach(&s[b], p, z, t)) {
            splitSegment(b + 2, t);
            shift += 3;
        }
    }
}

void testApp::selectOrDeleteAt(const ofxPoint2f& p) {
    std::vector<ofxPoint2f>& s = currentShape();
    const float z = static_cast<float>(zoom);
    // The size is read anew at each step: a deletion shortens the key frame.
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
