/*
 * Turns a recorded frame into batches of window-space vertices. ofBuildDrawBatches walks the
 * records and cuts them into runs. A Clear ends a run, and so does any change in line state. Each
 * run gets a fresh Emitter that writes vertices and batches straight into the output. One-pixel
 * runs share one batch, while wider or smoothed runs split by kind. Empty batches are dropped at
 * the end.
 */
#include "ofDrawBatches.h"

#include <algorithm>
#include <cmath>

namespace {

// Line state as the rasteriser sees it: without smoothing a line is a
// whole number of pixels wide, at least one (0.5 draws one pixel).
struct LineState {
    bool blending, smoothing;
    float width;
    bool operator==(const LineState& o) const {
        return blending == o.blending && smoothing == o.smoothing && width == o.width;
    }
    bool onePixel() const { return !smoothing && width == 1.0f; }
};

LineState lineState(const ofDrawState& s) {
    // Smoothing implies blending. Without smoothing the width is rounded and raised to at least 1,
    // so 2.4 becomes 2 and 0.3 becomes 1. Two states that differ only in such widths therefore
    // share a run.
    return {s.blending || s.smoothing, s.smoothing, s.smoothing ? s.lineWidth : std::max(1.0f, std::round(s.lineWidth))};
}

// Drawn from its vertices, not from pixels.
bool isLine(const ofPrimitiveRecord& p) {
    // Clears, polygons and primitives drawn as pixels are excluded; their pixel rectangles are
    // drawn instead.
    return p.kind != ofPrimitiveKind::Clear && !p.drawnAsPixels && p.kind != ofPrimitiveKind::Polygon;
}

// Text stands at depth 0 whatever the translation, as glyph bitmaps did.
float pixelDepth(const ofPrimitiveRecord& p, const ofDrawState& s) { return p.kind == ofPrimitiveKind::Text ? 0.0f : s.tz; }

struct Emitter {
    const ofDrawList& frame;
    ofDrawBatches& out;
    LineState state;

    // Extends the last batch instead of opening a new one only for Quads or Lines of the same
    // mode, and only when the vertex array ends exactly where that batch does. Strips and loops
    // are never extended, since joining them would connect separate shapes.
    void open(ofBatchMode mode) {
        if (!out.batches.empty()) {
            const ofDrawBatch& b = out.batches.back();
            if (b.mode == mode && (mode == ofBatchMode::Quads || mode == ofBatchMode::Lines) &&
                b.first + b.count == out.vertices.size())
                return;
        }
        ofDrawBatch b;
        b.mode = mode;
        b.blending = state.blending;
        b.smoothing = state.smoothing;
        b.lineWidth = state.width;
        b.first = out.vertices.size();
        out.batches.push_back(b);
    }
    void vertex(float x, float y, float z, ofColorRGBA c) {
        out.vertices.push_back({x, y, z, c});
        // Counts into the last batch, so open or ownBatch must have pushed one first.
        ++out.batches.back().count;
    }
    // A rectangle of whole pixels as one quad, its corners on pixel boundaries.
    void quads(const ofPrimitiveRecord& p) {
        // An empty pixel set opens no batch.
        if (p.pixelCount == 0) return;
        open(ofBatchMode::Quads);
        const ofDrawState& st = frame.state(p);
        const float z = pixelDepth(p, st);
        const float s = static_cast<float>(OF_PIXEL_SHIFT);
        for (const ofPixelRect& r : frame.pixelSpan(p)) {
            // Pixel k spans [k - 3/8, k + 5/8), so the corners sit 3/8 below the whole
            // coordinates. Pixels 2 to 4 (x0 2, x1 5) give a quad from 1.625 to 4.625.
            const float x0 = r.x0 - s, y0 = r.y0 - s, x1 = r.x1 - s, y1 = r.y1 - s;
            vertex(x0, y0, z, st.color);
            vertex(x1, y0, z, st.color);
            vertex(x1, y1, z, st.color);
            vertex(x0, y1, z, st.color);
        }
    }
    // A rectangle of whole pixels as its rows, or its columns where fewer.
    void rectLines(const ofPrimitiveRecord& p) {
        const ofDrawState& st = frame.state(p);
        const float z = pixelDepth(p, st);
        for (const ofPixelRect& r : frame.pixelSpan(p)) {
            const float x0 = static_cast<float>(r.x0), x1 = static_cast<float>(r.x1);
            const float y0 = static_cast<float>(r.y0), y1 = static_cast<float>(r.y1);
            // The rectangle is lit with whichever lines are fewer. A 10-wide, 2-high rectangle
            // gives 2 row lines instead of 10 column lines.
            if (r.y1 - r.y0 <= r.x1 - r.x0) {
                for (int y = r.y0; y < r.y1; ++y) {
                    vertex(x0, static_cast<float>(y), z, st.color);
                    vertex(x1, static_cast<float>(y), z, st.color);
                }
            } else {
                for (int x = r.x0; x < r.x1; ++x) {
                    vertex(static_cast<float>(x), y0, z, st.color);
                    vertex(static_cast<float>(x), y1, z, st.color);
                }
            }
        }
    }
    void windowVertex(const ofVertex2& v, const ofDrawState& st) { vertex(v.x + st.tx, v.y + st.ty, st.tz, st.color); }
    // A line, strip or loop as separate segments.
    void segments(const ofPrimitiveRecord& p) {
        const ofDrawState& st = frame.state(p);
        const ofSpan<ofVertex2> v = frame.vertexSpan(p);
        const size_t n = v.size();
        // A Line's vertices are already pairs, so they go out unchanged.
        if (p.kind == ofPrimitiveKind::Line) {
            for (size_t i = 0; i < n; ++i) windowVertex(v[i], st);
            return;
        }
        // A strip of n vertices gives n - 1 segments, and one vertex gives none. A loop adds the
        // closing segment, so 4 vertices give 8.
        for (size_t i = 0; i + 1 < n; ++i) {
            windowVertex(v[i], st);
            windowVertex(v[i + 1], st);
        }
        if (p.kind == ofPrimitiveKind::LineLoop && n > 1) {
            windowVertex(v[n - 1], st);
            windowVertex(v[0], st);
        }
    }
    // Always a new batch, so the strip or loop's joins stay its own and none of its neighbours are
    // joined to it.
    void ownBatch(const ofPrimitiveRecord& p, ofBatchMode mode) {
        ofDrawBatch b;
        b.mode = mode;
        b.blending = state.blending;
        b.smoothing = state.smoothing;
        b.lineWidth = state.width;
        b.first = out.vertices.size();
        out.batches.push_back(b);
        const ofDrawState& st = frame.state(p);
        for (const ofVertex2& v : frame.vertexSpan(p)) windowVertex(v, st);
    }
};

}  // namespace

void ofBuildDrawBatches(const ofDrawList& frame, ofDrawBatches& out) {
    // Clearing keeps the vectors' capacity for the next frame.
    out.vertices.clear();
    out.batches.clear();
    const std::vector<ofPrimitiveRecord>& prims = frame.records;
    for (size_t i = 0; i < prims.size();) {
        const ofPrimitiveRecord& first = prims[i];
        if (first.kind == ofPrimitiveKind::Clear) {
            ofDrawBatch b;
            b.mode = ofBatchMode::Clear;
            b.clearColor = frame.state(first).color;
            // A Clear carries no vertices; first only fixes its place in the drawing order.
            b.first = out.vertices.size();
            out.batches.push_back(b);
            ++i;
            continue;
        }
        // The run of primitives in the same line state; consecutive
        // primitives often share one recorded state.
        const LineState state = lineState(frame.state(first));
        size_t end = i + 1;
        bool lines = isLine(first);
        // A run grows while records share the previous record's state or have an equal line state.
        // Any Clear ends the run.
        for (; end < prims.size() && prims[end].kind != ofPrimitiveKind::Clear &&
               (prims[end].state == prims[end - 1].state || lineState(frame.state(prims[end])) == state);
             ++end)
            lines = lines || isLine(prims[end]);
        Emitter e{frame, out, state};
        // With one-pixel width, the whole run shares a single batch. Rectangles become lines when
        // the run holds any line and quads otherwise, which keeps every overlap in drawing order.
        if (state.onePixel()) {
            e.open(lines ? ofBatchMode::Lines : ofBatchMode::Quads);
            for (size_t k = i; k < end; ++k) {
                const ofPrimitiveRecord& p = prims[k];
                if (isLine(p)) e.segments(p);
                else if (lines) e.rectLines(p);
                else e.quads(p);
            }
        } else {
            for (size_t k = i; k < end; ++k) {
                const ofPrimitiveRecord& p = prims[k];
                if (!isLine(p)) {
                    e.quads(p);
                } else if (p.kind == ofPrimitiveKind::Line) {
                    e.open(ofBatchMode::Lines);
                    e.segments(p);
                } else {
                    // Wider or smoothed strips and loops get their own batch so the rasteriser
                    // draws their joins.
                    e.ownBatch(p, p.kind == ofPrimitiveKind::LineStrip ? ofBatchMode::LineStrip : ofBatchMode::LineLoop);
                }
            }
        }
        i = end;
    }
    // Batches left without a vertex draw nothing.
    out.batches.erase(std::remove_if(out.batches.begin(), out.batches.end(),
                                     [](const ofDrawBatch& b) { return b.mode != ofBatchMode::Clear && b.count == 0; }),
                      out.batches.end());
}
