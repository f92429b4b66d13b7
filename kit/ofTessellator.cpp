/*
 * Turns a polygon outline into a flat list of triangles, three vertices each, using one GLU
 * tessellator that lives as long as the object. Results are cached by exact outline, and on a miss
 * with the cache full the least recently used entry is overwritten. The callbacks write into a
 * Sink for the length of one polygon: vertices go to the output list, and crossing points GLU
 * creates are kept in the sink.
 */
#include "ofTessellator.h"

#include <GL/glu.h>

#include <cmath>
#include <cstring>
#include <deque>

namespace {

// What the callbacks write into during one tessellation.
struct Sink {
    std::vector<ofVertex2>* out;
    std::deque<GLdouble> combined;  // stable addresses for vertices GLU makes at crossings
};

// With an edge-flag callback registered, GLU hands out separate triangles only.
void GLAPIENTRY onBegin(GLenum, void*) {}
void GLAPIENTRY onEnd(void*) {}
void GLAPIENTRY onEdgeFlag(GLboolean, void*) {}
// Converts each vertex GLU emits to float; every three in a row form one triangle.
void GLAPIENTRY onVertex(void* vertex, void* user) {
    const GLdouble* c = static_cast<const GLdouble*>(vertex);
    static_cast<Sink*>(user)->out->push_back({static_cast<float>(c[0]), static_cast<float>(c[1])});
}
// A deque does not move its elements when it grows at the end, so the pointers handed back for
// earlier crossings stay valid.
void GLAPIENTRY onCombine(GLdouble coords[3], void* [4], GLfloat [4], void** result, void* user) {
    std::deque<GLdouble>& store = static_cast<Sink*>(user)->combined;
    store.push_back(coords[0]);
    store.push_back(coords[1]);
    store.push_back(coords[2]);
    *result = &store[store.size() - 3];
}

using Callback = void(GLAPIENTRY*)();

// Compares raw bytes, so outlines equal as numbers but differing in the sign of a zero miss the
// cache.
bool sameOutline(const std::vector<ofVertex2>& a, const std::vector<ofVertex2>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(ofVertex2)) == 0);
}

}  // namespace

ofTessellator::ofTessellator(size_t cacheEntries) : capacity_(cacheEntries) {
    GLUtesselator* t = gluNewTess();
    gluTessCallback(t, GLU_TESS_BEGIN_DATA, reinterpret_cast<Callback>(onBegin));
    gluTessCallback(t, GLU_TESS_END_DATA, reinterpret_cast<Callback>(onEnd));
    gluTessCallback(t, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<Callback>(onEdgeFlag));
    gluTessCallback(t, GLU_TESS_VERTEX_DATA, reinterpret_cast<Callback>(onVertex));
    gluTessCallback(t, GLU_TESS_COMBINE_DATA, reinterpret_cast<Callback>(onCombine));
    // Odd winding: a region enclosed twice stays empty, the same rule as the pixel fill.
    gluTessProperty(t, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
    // A fixed normal spares GLU from working one out from the vertices.
    gluTessNormal(t, 0.0, 0.0, 1.0);
    tess_ = t;
}

ofTessellator::~ofTessellator() { gluDeleteTess(static_cast<GLUtesselator*>(tess_)); }

const std::vector<ofVertex2>& ofTessellator::triangles(const std::vector<ofVertex2>& v) {
    // Each call advances the clock, so a higher lastUse means more recently used.
    ++clock_;
    for (Entry& e : cache_) {
        if (sameOutline(e.outline, v)) {
            e.lastUse = clock_;
            return e.triangles;
        }
    }
    Entry* slot = nullptr;
    // With a capacity of 0 the first entry is still made, and later misses reuse it, so the cache
    // holds one entry.
    if (cache_.size() < capacity_ || cache_.empty()) {
        cache_.emplace_back();
        slot = &cache_.back();
    } else {
        // On a full cache the entry with the oldest lastUse is overwritten.
        slot = &cache_[0];
        for (Entry& e : cache_)
            if (e.lastUse < slot->lastUse) slot = &e;
    }
    slot->outline = v;
    slot->lastUse = clock_;
    tessellate(v, slot->triangles);
    return slot->triangles;
}

void ofTessellator::tessellate(const std::vector<ofVertex2>& v, std::vector<ofVertex2>& out) {
    ++tessellations_;
    out.clear();
    // GLU reads the coordinates through the pointers it is given until the polygon ends.
    std::vector<GLdouble> coords;
    coords.reserve(v.size() * 3);
    for (const ofVertex2& p : v) {
        // A coordinate that is not finite would poison the sweep: such a vertex is left out.
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        coords.push_back(p.x);
        coords.push_back(p.y);
        coords.push_back(0.0);
    }
    // Fewer than three finite vertices produce no triangles.
    if (coords.size() < 9) return;
    Sink sink{&out, {}};
    GLUtesselator* t = static_cast<GLUtesselator*>(tess_);
    gluTessBeginPolygon(t, &sink);
    gluTessBeginContour(t);
    // The same pointer serves as location and as data, and onVertex reads the coordinates from the
    // data.
    for (size_t i = 0; i < coords.size(); i += 3) gluTessVertex(t, &coords[i], &coords[i]);
    gluTessEndContour(t);
    gluTessEndPolygon(t);
    // Drops any trailing vertices that do not make up a whole triangle.
    out.resize(out.size() - out.size() % 3);
}
