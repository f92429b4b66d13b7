#!/usr/bin/env bash
# A dense outline filled on screen, pixel for pixel: one record of two
# 3,001-point key frames (a wavy concave outline and self-crossing curls) is
# loaded with "L", "V" held, and every window pixel is compared with the
# odd rule tested at its centre by an independent reference.
source "$(dirname "$0")/lib.sh" "$1"
HERE="$(cd "$(dirname "$0")" && pwd)"

python3 "$HERE/dense_outlines.py" record "$E2E_DIR/data/SavedShapes.xml"
e2e_start
e2e_to_corner

e2e_key x    # hides the help screen
e2e_key l    # the record's key frames
e2e_settle 0.5
e2e_key Tab  # the panel away: nothing lies over the outline

# Prints nothing and fails with the reference's findings when they differ.
fill_matches() {  # start|end
  e2e_keydown v
  e2e_settle 0.3
  e2e_shot "fill-$1.png"
  e2e_keyup v
  convert "$E2E_DIR/fill-$1.png" -depth 8 "rgb:$E2E_DIR/fill-$1.rgb"
  python3 "$HERE/dense_outlines.py" check "$E2E_DIR/data/SavedShapes.xml" "$1" "$E2E_DIR/fill-$1.rgb" ||
    e2e_fail "the filled $1 shape differs from the odd rule"
}

fill_matches start
e2e_key space  # the end shape
e2e_settle 0.3
fill_matches end

e2e_quit
echo "ok"
