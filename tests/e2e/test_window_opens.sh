#!/usr/bin/env bash
# The real window: size and title; keys the kit delivers no code for (Num
# Lock, Super, the modifier keys alone) leave the help screen up; "F" twice
# gives back the created 1280 x 720 also after the window was resized; Escape
# ends the process with status 0.
source "$(dirname "$0")/lib.sh" "$1"

# Whether the help box's white frame shows at its top-left corner (310,210).
help_shown() {
  e2e_shot "$1"
  [ "$(e2e_pixel "$1" 310 210)" = "255 255 255" ]
}

e2e_start
start=$(x_window_geometry)
[ "${start#* }" = "1280x720" ] || e2e_fail "window is ${start#* }, not 1280x720"
name=$(xdotool getwindowname "$X_WINDOW")
[ "$name" = "Tamsel's Quillform v0.1" ] || e2e_fail "title is '$name'"

help_shown help.png || e2e_fail "no help screen at start"
for key in Num_Lock Num_Lock Super_L Super_R Shift_L Shift_R Control_L Control_R Alt_L Alt_R; do
  e2e_key "$key"
  help_shown "after-$key.png" || e2e_fail "$key hid the help screen"
done
e2e_key F1
if help_shown after-F1.png; then e2e_fail "F1 left the help screen up"; fi

# "F" twice after a resize, twice over: full screen, then the created size
# where the window was.
for size in "900 500" "1000 600"; do
  xdotool windowsize --sync "$X_WINDOW" $size
  e2e_settle 0.5
  [ "$(x_window_geometry)" = "${start%% *} ${size/ /x}" ] || e2e_fail "resize to $size gave $(x_window_geometry)"
  e2e_full_screen_and_back "$start" "resized to $size"
done

e2e_quit
left=$(ls -A "$E2E_DIR/data")
[ -z "$left" ] || e2e_fail "data/ holds files after Escape: $left"
echo "ok"
