#pragma once
// The editor's application object: two key frames of a mirrored Bezier
// outline, the settings behind the panel, and the saved-shapes document.

#include "ofMain.h"
#include "ofxKeyMap.h"
#include "ofxPoint2f.h"
#include "ofxSimpleGuiToo.h"
#include "ofxXmlSettings.h"

#include <vector>

// The blend a + t (b - a), carried at extended precision and rounded once
// per component into out's x and y; out's z is left alone.
void lerpPoint(ofPoint& out, const ofPoint& a, const ofPoint& b, float t);
// The point at t of one cubic segment, by de Casteljau's construction.
ofPoint bezierPoint(const ofPoint& p0, const ofPoint& p1, const ofPoint& p2, const ofPoint& p3, float t);
// The edited half p (whole segments, at least one) forwards, then its mirror
// image about x = 0 back to the start, as one closed shape: filled, or
// outlined with the same vertices. Drawn in the current colour and matrix.
void drawMirroredOutline(const std::vector<ofxPoint2f>& p, bool fill);

// The double click's reach on one segment s[0..3] in shape units, for a press
// in pixels from the window centre at the given zoom.
// firstSampleInReach: the lowest sample t = i / 200 whose zoomed point lies
// within 3 pixels of the press; false when none does.
bool firstSampleInReach(const ofxPoint2f* s, const ofxPoint2f& press, float zoom, float& t);
// False only when no point of the segment can be within reach, so skipping
// the samples then changes nothing; true whenever unsure.
bool segmentMayBeInReach(const ofxPoint2f* s, const ofxPoint2f& press, float zoom);

class testApp : public ofBaseApp {
public:
    void setup() override;
    void update() override;
    void draw() override;

    void windowResized(int w, int h) override;
    void keyPressed(int key) override;
    void keyReleased(int key) override;
    void mouseMoved(int x, int y) override;
    void mouseDragged(int x, int y, int button) override;
    void mousePressed(int x, int y, int button) override;
    using ofBaseApp::mouseReleased;
    void mouseReleased(int x, int y, int button) override;

    // The key frame being viewed and edited.
    std::vector<ofxPoint2f>& currentShape();

    void setPoint(int index, ofxPoint2f& point, bool moveHandles);

    void splitSegment(int index, float t);
    void deleteAnchor(int i);
    void scaleShape(float factor);
    void printPoints(const std::vector<ofxPoint2f>& points);

    std::vector<ofxPoint2f> interpolateShapes(float stage);
    std::vector<ofxPoint2f> zoomedCopy(const std::vector<ofxPoint2f>& list);
    void drawHelp();
    void toggleFullscreen();

    void saveAnimation();
    void loadAnimation(int k);
    void saveShape();

    // Fields in declaration order.
    bool viewingStart;
    std::vector<ofxPoint2f> startShape;
    std::vector<ofxPoint2f> endShape;
    int selectedPoint;
    ofxPoint2f origin;
    bool fullscreen;
    ofxSimpleGuiToo gui;
    int zoom;
    bool fillShape;
    bool drawHandles;
    bool drawPoints;
    bool snapFirstLast;
    bool snapToGrid;
    bool drawGrid;
    int gridSize;
    bool previewing;
    bool savedFillShape = false;
    bool savedDrawHandles = false;
    bool savedDrawPoints = false;
    bool savedDrawGrid = false;
    float animationStage;
    float animationSpeed;
    bool play;
    int lastPressTime;
    ofxPoint2f lastPressPosition;
    ofxKeyMap keyMap;
    ofxXmlSettings xml;
    bool showHelp;

    // No press has happened yet: the first press is never a double click.
    bool hadPress = false;

private:
    // The two kinds of press, at p in pixels from the window centre.
    void insertAnchorsAt(const ofxPoint2f& p);
    void selectOrDeleteAt(const ofxPoint2f& p);

    // Steps of draw: p is the drawn list, in pixels from the window centre.
    void drawHandlesAndAnchors(const std::vector<ofxPoint2f>& p);
    void drawPanelAndStatusTexts();

    // Key commands of more than a line.
    void switchViewedShape();
    void copyViewedShapeOntoTheOther();
    void startPreview();
    void endPreview();
    void bakeZoom();
};
