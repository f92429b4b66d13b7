#!/usr/bin/env python3
"""Reads a line of the editor's bitmap text back from a screenshot.

  read-screen-text.py SHOT.rgb X Y [COUNT]
      SHOT.rgb: the window's raw 8-bit RGB pixels (1280 x 720). Prints the
      COUNT (default 20) glyphs whose baseline starts at (X, Y), each cell
      8 x 14 pixels, 11 rows above the baseline; a cell that matches no glyph
      of the font ends the text. Light pixels are the text's, whatever lies
      under them darker (the grid is grey 30).

The glyphs come from kit/ofBitmapFontData.inc, the font the program draws.
"""
import os
import re
import sys

WIDTH, HEIGHT = 1280, 720
CELL_W, CELL_ROWS, ASCENT, ADVANCE = 8, 14, 11, 8


def font():
    here = os.path.dirname(os.path.abspath(__file__))
    path = os.path.join(here, "..", "kit", "ofBitmapFontData.inc")
    glyphs = {}
    for m in re.finditer(r"\{([0-9a-fx, ]+)\},\s*// (\d+)", open(path).read()):
        rows = tuple(int(v, 16) for v in m.group(1).split(","))
        glyphs.setdefault(rows, chr(int(m.group(2))))
    return glyphs


def main(shot, x, y, count):
    data = open(shot, "rb").read()
    if len(data) != WIDTH * HEIGHT * 3:
        sys.exit("the picture is %d bytes, not %d x %d RGB" % (len(data), WIDTH, HEIGHT))
    glyphs = font()
    text = ""
    for i in range(count):
        rows = []
        for r in range(CELL_ROWS):
            bits = 0
            py = y - ASCENT + r
            for c in range(CELL_W):
                px = x + i * ADVANCE + c
                lit = 0 <= px < WIDTH and 0 <= py < HEIGHT and data[(py * WIDTH + px) * 3] > 128
                bits |= (0x80 >> c) if lit else 0
            rows.append(bits)
        code = glyphs.get(tuple(rows))
        if code is None:
            break
        text += code
    print(text.rstrip())


if __name__ == "__main__":
    if len(sys.argv) not in (4, 5):
        sys.exit("usage: read-screen-text.py SHOT.rgb X Y [COUNT]")
    main(sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]) if len(sys.argv) == 5 else 20)
