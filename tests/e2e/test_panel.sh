#!/usr/bin/env bash
# The settings panel in the real window: "Save Settings" writes the settings
# file and says so; a click on "Draw Grid" takes the grid off the screen.
source "$(dirname "$0")/lib.sh" "$1"

e2e_start
xdotool windowmove --sync "$E2E_WINDOW" 0 0 2>/dev/null || true
e2e_settle 0.5
read -r WX WY <<<"$(xdotool getwindowgeometry "$E2E_WINDOW" | awk '/Position/ {split($2, p, ","); print p[1], p[2]}')"
# Window pixels to screen pixels.
# A click held for a few frames, as a hand clicks: the button's request is
# served at an update between the press and the release.
click_at() {
  e2e_move $(($1 + WX)) $(($2 + WY))
  xdotool mousedown 1
  e2e_settle 0.1
  xdotool mouseup 1
  e2e_settle
}
pixel_at() { e2e_pixel "$1" $(($2 + WX)) $(($3 + WY)); }

# The panel's column, from its top-left corner (10, 10), 270 wide:
# header rows of 20 with 2 between them, then 10 down to page 1.
SAVE_X=145 SAVE_Y=42        # "Save Settings", the header's second row
GRID_X=145 GRID_Y=264       # "Draw Grid", page 1's seventh control

e2e_key space  # any key takes the help screen away
e2e_shot before.png
# The panel shows where it is expected: its labels are on the screen.
[ "$(convert "$E2E_DIR/before.png" -crop "270x20+$((10 + WX))+$((32 + WY))" -depth 8 txt:- |
     grep -c '#FFFFFF')" -gt 0 ] || e2e_fail "no white label text in the \"Save Settings\" row"

[ ! -e "$E2E_DIR/data/ofxSimpleGuiToo.xml" ] || e2e_fail "settings file there before any save"
click_at $SAVE_X $SAVE_Y
[ -s "$E2E_DIR/data/ofxSimpleGuiToo.xml" ] || e2e_fail "\"Save Settings\" wrote no data/ofxSimpleGuiToo.xml"
lines=$(grep -c '^ofxSimpleGuiToo::saveToXML( ofxSimpleGuiToo.xml )$' "$E2E_OUT" || true)
[ "$lines" = 1 ] || e2e_fail "expected one save line, found $lines"
grep -q '<doDraw>1</doDraw>' "$E2E_DIR/data/ofxSimpleGuiToo.xml" || e2e_fail "doDraw not 1 in the file"
grep -q '<currentPage>1</currentPage>' "$E2E_DIR/data/ofxSimpleGuiToo.xml" || e2e_fail "currentPage not 1 in the file"
grep -q '<Toggle_Draw_Grid>' "$E2E_DIR/data/ofxSimpleGuiToo.xml" || e2e_fail "no Draw Grid element in the file"

# A vertical grid line at x = 640 + 26 * 10, below the outline and right of the panel.
g=$(pixel_at before.png 900 605)
[ "$g" = "30 30 30" ] || e2e_fail "grid line at (900,605) is ($g) before the click"
click_at $GRID_X $GRID_Y
e2e_settle 0.2
e2e_shot after.png
g=$(pixel_at after.png 900 605)
[ "$g" = "0 0 0" ] || e2e_fail "grid line at (900,605) is ($g) after \"Draw Grid\" was switched off"
# Only "Save Settings" writes the file: the toggle's click did not.
lines=$(grep -c '^ofxSimpleGuiToo::saveToXML' "$E2E_OUT" || true)
[ "$lines" = 1 ] || e2e_fail "the toggle click wrote the settings file ($lines lines)"

e2e_quit
echo "ok"
