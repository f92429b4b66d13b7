#!/usr/bin/env python3
"""Dense outlines for the end-to-end tests, and the odd-rule reference.

  dense_outlines.py record FILE
      writes a SavedShapes.xml with one record: the start shape a wavy,
      concave outline and the end shape a run of self-crossing curls, each
      1,000 segments (3,001 points).
  dense_outlines.py check FILE start|end SHOT.rgb
      compares a raw RGB picture of the window (1280 x 720, as the
      end-to-end library takes it) with the pixels the odd rule fills for
      that key frame, drawn at zoom 100 as the editor draws it; prints the
      differences, exits 1 on any.

The reference works from the record's text as the program reads it and
repeats the editor's float arithmetic (every operation rounded to a 32-bit
float), then tests every pixel centre (k + 1/8, l + 1/8) on its own: it is
filled when an odd number of edges, each with one end at y <= the centre's
and the other below it, pass the centre on its right.
"""
import math
import struct
import sys
import xml.etree.ElementTree as ET

SEGMENTS = 1000
WINDOW_W, WINDOW_H = 1280, 720


def key_frame(f):
    """Anchors on f(s), handles along the tangent a third of a segment away."""
    pts, h = [], 1e-6
    for i in range(SEGMENTS + 1):
        s = i / SEGMENTS
        x, y = f(s)
        x1, y1 = f(s + h)
        x0, y0 = f(s - h)
        dx = (x1 - x0) / (2 * h) / SEGMENTS / 3
        dy = (y1 - y0) / (2 * h) / SEGMENTS / 3
        if i > 0:
            pts.append((x - dx, y - dy))
        pts.append((x, y))
        if i < SEGMENTS:
            pts.append((x + dx, y + dy))
    return pts


def wavy(s):
    a = -math.pi / 2 + s * math.pi
    r = 2.3 + 0.6 * math.sin(14 * a)
    return r * math.cos(a), r * math.sin(a)


def curls(s):
    return (-0.3 + 2.0 * math.sin(math.pi * s) + 0.7 * math.cos(10 * math.pi * s),
            -3.0 + 6.0 * s + 0.9 * math.sin(10 * math.pi * s))


def write_record(path):
    out = ["<Animation>", "    <Meta>", "        <Date>5/3/2010</Date>",
           "        <Time>9:7:4</Time>", "    </Meta>"]
    for pts in (key_frame(wavy), key_frame(curls)):
        out.append("    <Points>")
        for x, y in pts:
            out += ["        <Point>", "            <x>%f</x>" % x,
                    "            <y>%f</y>" % y, "        </Point>"]
        out.append("    </Points>")
    out.append("</Animation>")
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


def f32(v):
    return struct.unpack("f", struct.pack("f", v))[0]


def read_key_frame(path, which):
    root = ET.fromstring("<r>" + open(path).read() + "</r>")
    points = root.find("Animation").findall("Points")[which]
    return [(f32(float(p.findtext("x"))), f32(float(p.findtext("y")))) for p in points.findall("Point")]


def shape_vertices(p, zoom=100):
    """The closed vertex loop the editor fills: mirrored, 20 samples a cubic."""
    z = float(zoom)
    p = [(f32(x * z), f32(y * z)) for x, y in p]
    v = [p[0]]

    def bezier(x1, y1, x2, y2, x3, y3):
        x0, y0 = v[-1]
        for i in range(20):
            t = f32(i / 19.0)
            u = f32(1.0 - t)
            a = f32(f32(u * u) * u)
            b = f32(f32(f32(3.0 * u) * u) * t)
            c = f32(f32(f32(3.0 * u) * t) * t)
            d = f32(f32(t * t) * t)
            v.append((f32(f32(f32(f32(a * x0) + f32(b * x1)) + f32(c * x2)) + f32(d * x3)),
                      f32(f32(f32(f32(a * y0) + f32(b * y1)) + f32(c * y2)) + f32(d * y3))))

    n = len(p)
    for k in range(1, n, 3):
        bezier(p[k][0], p[k][1], p[k + 1][0], p[k + 1][1], p[k + 2][0], p[k + 2][1])
    for j in range(n - 2, 0, -3):
        bezier(-p[j][0], p[j][1], -p[j - 1][0], p[j - 1][1], -p[j - 2][0], p[j - 2][1])
    v.append(v[0])
    return v


def reference(v, tx, ty):
    """Set of window pixels (k, l) the odd rule fills."""
    w = [(x + tx, y + ty) for x, y in v]
    rows = [[] for _ in range(WINDOW_H)]
    for i in range(len(w)):
        (ax, ay), (bx, by) = w[i], w[(i + 1) % len(w)]
        lo, hi = min(ay, by), max(ay, by)
        # Every row that could hold a crossing; the exact test is per pixel.
        for l in range(max(0, math.floor(lo) - 1), min(WINDOW_H, math.ceil(hi) + 1)):
            rows[l].append((ax, ay, bx, by))
    filled = set()
    for l in range(WINDOW_H):
        cy = l + 0.125
        edges = [e for e in rows[l] if (e[1] <= cy) != (e[3] <= cy)]
        if not edges:
            continue
        for k in range(WINDOW_W):
            cx = k + 0.125
            inside = False
            for ax, ay, bx, by in edges:
                s = (ax - cx) * (by - ay) + (cy - ay) * (bx - ax)
                if (s > 0) if by > ay else (s < 0):
                    inside = not inside
            if inside:
                filled.add((k, l))
    return filled


def check(path, which, shot):
    v = shape_vertices(read_key_frame(path, 0 if which == "start" else 1))
    want = reference(v, WINDOW_W // 2, WINDOW_H // 2)
    data = open(shot, "rb").read()
    if len(data) != WINDOW_W * WINDOW_H * 3:
        print("the picture is %d bytes, not %d x %d RGB" % (len(data), WINDOW_W, WINDOW_H))
        return 1
    missing, stray = [], []
    for l in range(WINDOW_H):
        for k in range(WINDOW_W):
            o = (l * WINDOW_W + k) * 3
            white = data[o:o + 3] == b"\xff\xff\xff"
            if (k, l) in want and not white:
                missing.append((k, l))
            elif (k, l) not in want and white:
                stray.append((k, l))
    # The frame-rate text and the hint and view texts are white too: their
    # rows, above 30 and from 690 down, hold no part of these outlines.
    stray = [(k, l) for k, l in stray if 30 <= l < 690]
    if any(l < 30 or l >= 690 for _, l in want):
        print("the outline reaches the text rows")
        return 1
    print("%s: %d pixels filled by the odd rule, %d missing, %d stray" % (which, len(want), len(missing), len(stray)))
    for what, pts in (("missing", missing), ("stray", stray)):
        if pts:
            print("  first %s: %s" % (what, pts[:10]))
    return 1 if missing or stray or len(want) < 50000 else 0


if __name__ == "__main__":
    if sys.argv[1] == "record":
        write_record(sys.argv[2])
        sys.exit(0)
    if sys.argv[1] == "check":
        sys.exit(check(sys.argv[2], sys.argv[3], sys.argv[4]))
    sys.exit("usage: dense_outlines.py record FILE | check FILE start|end SHOT.rgb")
