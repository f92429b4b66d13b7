#!/usr/bin/env bash
# The real window: size, title, and Escape ending the process with status 0.
source "$(dirname "$0")/lib.sh" "$1"
e2e_start
geometry=$(xdotool getwindowgeometry "$E2E_WINDOW" | grep Geometry | awk '{print $2}')
[ "$geometry" = "1280x720" ] || e2e_fail "window is $geometry, not 1280x720"
name=$(xdotool getwindowname "$E2E_WINDOW")
[ "$name" = "Tamsel's Quillform v0.1" ] || e2e_fail "title is '$name'"
e2e_quit
left=$(ls -A "$E2E_DIR/data")
[ -z "$left" ] || e2e_fail "data/ holds files after Escape: $left"
echo "ok"
