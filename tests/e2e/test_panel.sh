#!/usr/bin/env bash
# The settings panel in the real window: "Save Settings" writes the settings
# file and says so; a click on "Draw Grid" takes the grid off the screen.
source "$(dirname "$0")/lib.sh" "$1"

e2e_start
e2e_to_corner

# The panel's column, from its top-left corner (10, 10), 270 wide:
# header rows of 20 with 2 between them, then 10 down to page 1.
SAVE_X=145 SAVE_Y=42        # "Save Settings", the header's second row
GRID_X=145 GRID_Y=264       # "Draw Grid", page 1's seventh control

e2e_key space  # any key takes the help screen away
e2e_shot before.png
# The panel shows where it is expected: its labels are on the screen.
e2e_run_has before.png 270 20 10 32 "255 255 255" || e2e_fail "no white label text in the \"Save Settings\" row"

[ ! -e "$E2E_DIR/data/ofxSimpleGuiToo.xml" ] || e2e_fail "settings file there before any save"
e2e_click_held $SAVE_X $SAVE_Y
[ -s "$E2E_DIR/data/ofxSimpleGuiToo.xml" ] || e2e_fail "\"Save Settings\" wrote no data/ofxSimpleGuiToo.xml"
lines=$(grep -c '^ofxSimpleGuiToo::saveToXML( ofxSimpleGuiToo.xml )$' "$E2E_OUT" || true)
[ "$lines" = 1 ] || e2e_fail "expected one save line, found $lines"
grep -q '<doDraw>1</doDraw>' "$E2E_DIR/data/ofxSimpleGuiToo.xml" || e2e_fail "doDraw not 1 in the file"
grep -q '<currentPage>1</currentPage>' "$E2E_DIR/data/ofxSimpleGuiToo.xml" || e2e_fail "currentPage not 1 in the file"
grep -q '<Toggle_Draw_Grid>' "$E2E_DIR/data/ofxSimpleGuiToo.xml" || e2e_fail "no Draw Grid element in the file"

# A vertical grid line at x = 640 + 26 * 10, below the outline and right of the panel.
e2e_expect_pixel before.png 900 605 "30 30 30" "grid line before the click"
e2e_click_held $GRID_X $GRID_Y
e2e_settle 0.2
e2e_shot after.png
e2e_expect_pixel after.png 900 605 "0 0 0" "grid line after \"Draw Grid\" was switched off"
# Only "Save Settings" writes the file: the toggle's click did not.
lines=$(grep -c '^ofxSimpleGuiToo::saveToXML' "$E2E_OUT" || true)
[ "$lines" = 1 ] || e2e_fail "the toggle click wrote the settings file ($lines lines)"

e2e_quit
echo "ok"
