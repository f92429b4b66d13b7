#pragma once
// Filled shapes through GLU's tessellator with the odd winding rule: a
// region enclosed an odd number of times is filled, one enclosed twice is
// not. The result is a plain triangle list in the shape's own coordinates.
//
// Tessellating a large outline is costly (tens of milliseconds for tens of
// thousands of vertices), while an outline usually stays the same from one
// frame to the next; so the last few results are kept, keyed by the exact
// vertices, and a shape seen again costs only the comparison.

#include "ofDrawList.h"

#include <cstddef>
#include <vector>

class ofTessellator {
public:
    explicit ofTessellator(size_t cacheEntries = 4);
    ~ofTessellator();
    ofTessellator(const ofTessellator&) = delete;
    ofTessellator& operator=(const ofTessellator&) = delete;

    // Triangles (three vertices each) filling the closed polygon v by the odd rule.
    const std::vector<ofVertex2>& triangles(const std::vector<ofVertex2>& v);

    size_t tessellations() const { return tessellations_; }  // cache misses so far

private:
    struct Entry {
        std::vector<ofVertex2> outline;
        std::vector<ofVertex2> triangles;
        unsigned long lastUse = 0;
    };
    void tessellate(const std::vector<ofVertex2>& v, std::vector<ofVertex2>& out);

    void* tess_ = nullptr;  // GLUtesselator
    std::vector<Entry> cache_;
    size_t capacity_;
    unsigned long clock_ = 0;
    size_t tessellations_ = 0;
};
