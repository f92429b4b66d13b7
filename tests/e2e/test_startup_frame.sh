#!/usr/bin/env bash
# The start-up frame on screen, through the real GL backend: the help box
# over the grid, axes and outline, then the outline alone once a key hides
# it, then filled while "V" is held.
source "$(dirname "$0")/lib.sh" "$1"

e2e_start
e2e_to_corner

e2e_shot help.png

# The help box's white frame on the border of its 660 x 300 pixels, centred:
# columns 310 to 969, rows 210 to 509.
for corner in "310 210" "969 210" "969 509" "310 509" "640 210" "640 509" "310 300" "969 300"; do
  e2e_expect_pixel help.png $corner "255 255 255" "help box frame"
done
# Just outside the frame: the grid shows, not the box.
e2e_expect_pixel help.png 300 205 "30 30 30" "grid column left of the box"
e2e_expect_pixel help.png 705 515 "0 0 0" "black just below the box"
e2e_expect_pixel help.png 970 300 "30 30 30" "grid column right of the frame"
e2e_expect_pixel help.png 705 510 "30 30 30" "grid row below the frame"

# Outside the box: axes (50,50,50) and grid (30,30,30) on black.
e2e_expect_pixel help.png 640 105 "50 50 50" "vertical axis above the box"
e2e_expect_pixel help.png 105 360 "50 50 50" "horizontal axis left of the box"
e2e_expect_pixel help.png 650 105 "30 30 30" "grid column x = 650"
e2e_expect_pixel help.png 105 350 "30 30 30" "grid row y = 350"
e2e_expect_pixel help.png 655 105 "0 0 0" "background between grid lines"
# Line width 1: the axis is one pixel wide.
e2e_expect_pixel help.png 639 105 "0 0 0" "left of the vertical axis"
e2e_expect_pixel help.png 641 105 "0 0 0" "right of the vertical axis"

# Inside the box: (20,20,20) at alpha 200 over what lies below.
# Row 215 lies between the frame and the first line of text.
e2e_expect_grey help.png 655 215 16 2 "box over black"
e2e_expect_grey help.png 650 215 22 2 "box over a grid line"
e2e_expect_grey help.png 640 215 26 2 "box over the vertical axis"
# The outline's right and left ends at (715,360) and (565,360) show faintly
# through it: white under the box blends to about 71.
for x in 712 562; do
  m=$(e2e_run_max_red help.png 7 1 $x 360)
  [ "$m" -ge 68 ] && [ "$m" -le 74 ] || e2e_fail "outline end near ($x,360) under the box: grey $m, expected about 71"
done
# White help text on the first baseline (y = 235), from x = 320.
e2e_run_has help.png 640 11 320 224 "255 255 255" || e2e_fail "no white text on the first help line"
# Nothing of the text reaches above its cell (14 rows above the first baseline).
if e2e_run_has help.png 640 1 320 220 "255 255 255"; then e2e_fail "text drawn above its cell"; fi

# Any key hides the help screen; then the outline alone, white.
e2e_key x
e2e_settle 0.3
e2e_shot edit.png
e2e_expect_pixel edit.png 310 210 "30 30 30" "box gone (grid crossing at 310,210)"
# The 150 x 200 oval about the centre: ends at x = 565 and 715 on y = 360,
# top and bottom at y = 260 and 460 about x = 640.
e2e_run_has edit.png 7 1 712 360 "255 255 255" || e2e_fail "outline's right end not white"
e2e_run_has edit.png 7 1 562 360 "255 255 255" || e2e_fail "outline's left end not white"
# (The mirrored half, left of the axis, has no handle lines over it.)
e2e_run_has edit.png 1 7 634 257 "255 255 255" || e2e_fail "outline's top not white"
e2e_run_has edit.png 1 7 634 457 "255 255 255" || e2e_fail "outline's bottom not white"
# Halfway up, the outline crosses y = 300 once on each side of the axis.
e2e_run_has edit.png 100 1 641 300 "255 255 255" || e2e_fail "no outline on the right at y = 300"
e2e_run_has edit.png 100 1 540 300 "255 255 255" || e2e_fail "no outline on the left at y = 300"
# Nothing white beyond it.
if e2e_run_has edit.png 60 1 720 360 "255 255 255"; then e2e_fail "white right of the outline"; fi
if e2e_run_has edit.png 1 30 640 220 "255 255 255"; then e2e_fail "white above the outline"; fi
if e2e_run_has edit.png 1 30 640 470 "255 255 255"; then e2e_fail "white below the outline"; fi
# The panel has drawn and left line width 0.5: lines stay one pixel wide.
e2e_expect_pixel edit.png 640 105 "50 50 50" "vertical axis, line width 0.5"
e2e_expect_pixel edit.png 639 105 "0 0 0" "left of the axis, line width 0.5"
e2e_expect_pixel edit.png 641 105 "0 0 0" "right of the axis, line width 0.5"
# The hint text at (10, H - 10) in the panel's (204,204,204): its cell spans
# rows 699 to 712, its first glyph starts at column 10, and nothing of it
# lies outside.
# The stem of its "P" stands in column 10 from row 700 down to row 709,
# the last row above the baseline.
e2e_expect_pixel edit.png 10 700 "204 204 204" "top of the hint's P"
e2e_expect_pixel edit.png 10 709 "204 204 204" "foot of the hint's P on the baseline"
if e2e_run_has edit.png 1 14 9 699 "204 204 204"; then e2e_fail "hint text left of x = 10"; fi
if e2e_run_has edit.png 8 1 10 710 "204 204 204"; then e2e_fail "hint's P reaches below the baseline"; fi
if e2e_run_has edit.png 420 1 0 698 "204 204 204"; then e2e_fail "hint text above its cell"; fi
if e2e_run_has edit.png 420 1 0 713 "204 204 204"; then e2e_fail "hint text below its cell"; fi
# The anchor squares (0,128,255): the 7 x 7 ring of pixels about the anchor's
# pixel (640,260), all four corners lit, nothing of it beyond; the grey line to
# handle 1 runs over its right side on row 260.
e2e_read_block edit.png 9 9 636 256
for y in $(seq 257 263); do
  for x in $(seq 636 644); do
    if [ "$x" -lt 637 ] || [ "$x" -gt 643 ]; then
      e2e_block_pixel $x $y
      [ "$E2E_PIXEL" != "0 128 255" ] || e2e_fail "anchor square reaches ($x,$y)"
    elif [ "$x" = 643 ] && [ "$y" = 260 ]; then
      e2e_expect_block_pixel $x $y "127 127 127" "handle line over the square's right side"
    elif [ "$x" = 637 ] || [ "$x" = 643 ] || [ "$y" = 257 ] || [ "$y" = 263 ]; then
      e2e_expect_block_pixel $x $y "0 128 255" "anchor square's ring"
    else
      e2e_block_pixel $x $y
      [ "$E2E_PIXEL" != "0 128 255" ] || e2e_fail "anchor square filled at ($x,$y)"
    fi
  done
done
for x in $(seq 637 643); do
  for y in 256 264; do
    e2e_block_pixel $x $y
    [ "$E2E_PIXEL" != "0 128 255" ] || e2e_fail "anchor square reaches ($x,$y)"
  done
done

# "V" held: the outline filled in white over the axes, no grid, no handles.
e2e_keydown v
e2e_shot fill.png
e2e_keyup v
for inside in "650 350" "640 360" "600 300" "700 420" "566 360" "714 360"; do
  e2e_expect_pixel fill.png $inside "255 255 255" "filled outline"
done
for outside in "720 300" "560 365" "650 255" "740 260"; do
  e2e_expect_pixel fill.png $outside "0 0 0" "outside the filled outline"
done
e2e_expect_pixel fill.png 640 105 "50 50 50" "axis beside the filled outline"

e2e_quit
echo "ok"
