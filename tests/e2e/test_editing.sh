#!/usr/bin/env bash
# Editing with real X input: drags with and without Control, Shift and Alt
# pressed after the drag began (and with both Shift keys, one let go
# mid-drag), a double click inserting an anchor and an
# Alt-click deleting it, Space, "C", "L", "S" and "F". Results are read from
# the console and from the last record that "S" appends to SavedShapes.xml.
source "$(dirname "$0")/lib.sh" "$1"
source "$(dirname "$0")/records.sh"

# Console lines written since the mark (the program's output is line
# buffered, so each line is in the file once it is printed).
mark() { E2E_MARK=$(wc -l <"$E2E_OUT"); }
since_mark() { tail -n +$((E2E_MARK + 1)) "$E2E_OUT"; }
expect_console() {
  local got
  got=$(since_mark)
  [ "$got" = "$1" ] || e2e_fail "console after mark: '$got', expected '$1'"
}

e2e_start
start_geometry=$(x_window_geometry)
[ "${start_geometry#* }" = "1280x720" ] || e2e_fail "window is $start_geometry, expected 1280x720"

# The first key only hides the help screen: this "S" saves nothing.
e2e_key s
[ "$(records)" -eq 0 ] || e2e_fail "the key that hid the help screen saved"

# Handle 1 from (740,260) to (790,250): (1.5, -1.1).
mark
e2e_drag 740 260 790 250
expect_console "User selected point 1"
# Anchor 0 from (640,260) to (660,240): held on the axis, its handle follows by (0, -0.2).
mark
e2e_drag 640 260 660 240
expect_console "User selected point 0"
# Anchor 3 with Control held from (640,460) to (640,480): its handle 2 stays.
xdotool keydown ctrl
e2e_settle 0.15
mark
e2e_drag 640 460 640 480
xdotool keyup ctrl
e2e_settle
expect_console "User selected point 3"
save
[ "$(count start)" -eq 4 ] || e2e_fail "start shape has $(count start) points"
expect_point start 0 0 -1.2
expect_point start 1 1.5 -1.3
expect_point start 2 1 1
expect_point start 3 0 1.2
expect_point end 1 1 -1  # only the viewed key frame is edited

# Shift pressed after the press, then handle 2 from (740,460) to (760,470):
# every point moves by (0.2, 0.1).
mark
e2e_drag 740 460 760 470 shift
expect_console "User selected point 2"
save
expect_point start 0 0.2 -1.1
expect_point start 1 1.7 -1.2
expect_point start 2 1.2 1.1
expect_point start 3 0.2 1.3

# Both Shift keys pressed after the press; one is let go halfway and the
# drag goes on: Shift is still down, so every point moves the whole way.
# The key let go halfway is always Shift_L: xdotool, letting go of Shift_R,
# lets go of Shift_L as well.
#   drag_two_shifts x0 y0 x1 y1 first   (first: the Shift key pressed first)
drag_two_shifts() {
  local second=Shift_R
  [ "$5" = Shift_R ] && second=Shift_L
  e2e_drag_press "$1" "$2" "$5" "$second"
  e2e_drag_steps "$1" "$2" "$3" "$4" 1 4 8
  e2e_keyup Shift_L
  e2e_drag_steps "$1" "$2" "$3" "$4" 5 8 8
  e2e_drag_release Shift_R
}
# Handle 2 from (760,470) to (780,480): every point moves by (0.2, 0.1) more.
mark
drag_two_shifts 760 470 780 480 Shift_L
expect_console "User selected point 2"
save
expect_point start 0 0.4 -1.0
expect_point start 1 1.9 -1.1
expect_point start 2 1.4 1.2
expect_point start 3 0.4 1.4
# And back, the Shift keys pressed in the other order.
mark
drag_two_shifts 780 480 760 470 Shift_R
expect_console "User selected point 2"
save
expect_point start 0 0.2 -1.1
expect_point start 1 1.7 -1.2
expect_point start 2 1.2 1.1
expect_point start 3 0.2 1.3

# Alt pressed after the press, then handle 2 from (760,470) to (880,580):
# (1.2, 1.1) to (2.4, 2.2) doubles every coordinate about the centre.
mark
e2e_drag 760 470 880 580 alt
expect_console "User selected point 2"
save
expect_point start 0 0.4 -2.2 0.002
expect_point start 1 3.4 -2.4 0.002
expect_point start 2 2.4 2.2
expect_point start 3 0.4 2.6 0.002

# Space: the end shape, still the start-up outline. A double click on its
# curve at t = 0.5, (715,360), inserts an anchor into both key frames.
e2e_key space
mark
e2e_doubleclick 715 360
expect_console "No point selected by user!"
save
[ "$(count start)" -eq 7 ] || e2e_fail "start shape has $(count start) points after the double click"
[ "$(count end)" -eq 7 ] || e2e_fail "end shape has $(count end) points after the double click"
expect_point end 3 0.75 0 0.03
expect_point end 6 0 1

# Alt-click on the new anchor deletes it (and its handles) from both.
sleep 0.3
xdotool keydown alt
e2e_settle 0.15
mark
e2e_click 715 360
xdotool keyup alt
e2e_settle
expect_console "No point selected by user!"
save
[ "$(count start)" -eq 4 ] || e2e_fail "start shape has $(count start) points after the Alt-click"
[ "$(count end)" -eq 4 ] || e2e_fail "end shape has $(count end) points after the Alt-click"
expect_point end 0 0 -1
expect_point end 3 0 1

# Edit the end shape, then "C" copies it onto the start shape.
e2e_drag 640 460 640 500
e2e_key c
save
expect_point end 3 0 1.4
expect_point start 3 0 1.4
expect_point start 0 0 -1

# "L" gives back the last record after a further edit.
e2e_drag 640 500 640 420
e2e_key l
save
expect_point end 3 0 1.4
expect_point start 3 0 1.4

# "F" twice: full screen, then a 1280 x 720 window where it was; from where
# the window was created, and from a window moved away from the corner.
e2e_full_screen_and_back "$start_geometry" "the created window"
xdotool windowmove --sync "$X_WINDOW" 100 50 2>/dev/null || true
e2e_settle 0.5
[ "$(x_window_geometry)" = "100,50 1280x720" ] || e2e_fail "the window moved to $(x_window_geometry)"
e2e_full_screen_and_back "100,50 1280x720" "a window at (100, 50)"
e2e_locate
# The centre followed: the end shape's anchor 0 is still picked at (640,260).
mark
e2e_click 640 260
expect_console "User selected point 0"

e2e_quit
echo "ok"
