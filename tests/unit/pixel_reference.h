#pragma once
// Pixel checks for recorded fills: the pixels a primitive lights as a bitmap,
// and an independent reference for the odd rule, a crossing count at every
// pixel centre done by brute force with an orientation test.

#include "ofDrawList.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

struct PixelMap {
    int width = 0, height = 0;
    std::vector<unsigned char> lit;  // times each pixel is lit, row by row
    unsigned char at(int x, int y) const { return lit[static_cast<size_t>(y) * width + x]; }
    bool operator==(const PixelMap& o) const { return width == o.width && height == o.height && lit == o.lit; }
};

inline PixelMap paint(const std::vector<ofPixelRect>& rects, int width, int height) {
    PixelMap m{width, height, std::vector<unsigned char>(static_cast<size_t>(width) * height, 0)};
    for (const ofPixelRect& r : rects)
        for (int y = std::max(r.y0, 0); y < std::min(r.y1, height); ++y)
            for (int x = std::max(r.x0, 0); x < std::min(r.x1, width); ++x) ++m.lit[static_cast<size_t>(y) * width + x];
    return m;
}

// Each pixel of the 7 x 7 ring about pixel (px, py) once, as far as the
// window reaches, and nothing else: what an anchor's square lights.
inline PixelMap ringAbout(int px, int py, int width, int height) {
    PixelMap m{width, height, std::vector<unsigned char>(static_cast<size_t>(width) * height, 0)};
    for (int y = py - 3; y <= py + 3; ++y)
        for (int x = px - 3; x <= px + 3; ++x)
            if ((x == px - 3 || x == px + 3 || y == py - 3 || y == py + 3) && x >= 0 && y >= 0 && x < width &&
                y < height)
                m.lit[static_cast<size_t>(y) * width + x] = 1;
    return m;
}

// Pixel (k, l) is lit when its centre (k + 1/8, l + 1/8) in window
// coordinates is enclosed an odd number of times: an odd number of edges,
// each with one end at y <= the centre's and the other below it, pass the
// centre on its right. Each edge is tested at each centre on its own.
inline PixelMap oddRuleReference(const std::vector<ofVertex2>& v, float tx, float ty, int width, int height) {
    PixelMap m{width, height, std::vector<unsigned char>(static_cast<size_t>(width) * height, 0)};
    struct P {
        long double x, y;
    };
    std::vector<P> w;
    for (const ofVertex2& p : v)
        if (std::isfinite(p.x) && std::isfinite(p.y))
            w.push_back({static_cast<long double>(p.x) + tx, static_cast<long double>(p.y) + ty});
    if (w.size() < 3) return m;
    std::vector<size_t> rowEdges;
    for (int l = 0; l < height; ++l) {
        const long double cy = l + 0.125L;
        rowEdges.clear();
        for (size_t i = 0; i < w.size(); ++i) {
            const P& a = w[i];
            const P& b = w[(i + 1) % w.size()];
            if ((a.y <= cy) != (b.y <= cy)) rowEdges.push_back(i);
        }
        for (int k = 0; k < width; ++k) {
            const long double cx = k + 0.125L;
            bool in = false;
            for (size_t i : rowEdges) {
                const P& a = w[i];
                const P& b = w[(i + 1) % w.size()];
                // The crossing lies right of the centre when this has the sign of b.y - a.y.
                const long double s = (a.x - cx) * (b.y - a.y) + (cy - a.y) * (b.x - a.x);
                if (b.y > a.y ? s > 0 : s < 0) in = !in;
            }
            m.lit[static_cast<size_t>(l) * width + k] = in;
        }
    }
    return m;
}

// "N pixels missing, M stray, K lit twice; first at (x, y)" for a failure message.
inline std::string pixelDifference(const PixelMap& want, const PixelMap& got) {
    long missing = 0, stray = 0, twice = 0;
    std::string first;
    for (int y = 0; y < want.height; ++y)
        for (int x = 0; x < want.width; ++x) {
            const int a = want.at(x, y), b = got.at(x, y);
            if (a == b) continue;
            if (b > 1) ++twice;
            else if (a) ++missing;
            else ++stray;
            if (first.empty()) first = " first at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
        }
    return std::to_string(missing) + " missing, " + std::to_string(stray) + " stray, " + std::to_string(twice) +
           " lit twice;" + first;
}

// A closed outline of `segments` cubic segments as the editor builds its
// key frames: anchors on a curve f(s), s in [0, 1], with handles along its
// tangent a third of a segment away. 3 * segments + 1 points, in pixels.
inline std::vector<ofVertex2> keyFrameAlong(const std::function<ofVertex2(double)>& f, int segments) {
    std::vector<ofVertex2> p;
    const double h = 1e-6;
    for (int i = 0; i <= segments; ++i) {
        const double s = static_cast<double>(i) / segments;
        const ofVertex2 a = f(s), ahead = f(s + h), behind = f(s - h);
        const double dx = (static_cast<double>(ahead.x) - behind.x) / (2 * h) / segments / 3;
        const double dy = (static_cast<double>(ahead.y) - behind.y) / (2 * h) / segments / 3;
        if (i > 0) p.push_back({static_cast<float>(a.x - dx), static_cast<float>(a.y - dy)});
        p.push_back(a);
        if (i < segments) p.push_back({static_cast<float>(a.x + dx), static_cast<float>(a.y + dy)});
    }
    return p;
}

// Three dense outlines of 1,000 segments, about the window centre.
inline std::vector<ofVertex2> denseCircle() {
    return keyFrameAlong([](double s) {
        const double a = -M_PI / 2 + s * M_PI;
        return ofVertex2{static_cast<float>(300 * std::cos(a)), static_cast<float>(300 * std::sin(a))};
    }, 1000);
}
// Concave: the radius waves fourteen times round.
inline std::vector<ofVertex2> denseWavy() {
    return keyFrameAlong([](double s) {
        const double a = -M_PI / 2 + s * M_PI, r = 230 + 60 * std::sin(14 * a);
        return ofVertex2{static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a))};
    }, 1000);
}
// Curls along the way and across the axis: small loops enclosed twice.
inline std::vector<ofVertex2> denseCurls() {
    return keyFrameAlong([](double s) {
        return ofVertex2{static_cast<float>(-30 + 200 * std::sin(M_PI * s) + 70 * std::cos(10 * M_PI * s)),
                         static_cast<float>(-300 + 600 * s + 90 * std::sin(10 * M_PI * s))};
    }, 1000);
}
