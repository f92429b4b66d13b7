#!/usr/bin/env bash
# Shared steps for the end-to-end tests: the real program under a private
# Xvfb (tests/support/x_session.sh) in a scratch folder with its own data/,
# X input through xdotool, screenshots. Every position a test names is in
# window pixels: the moves add the window's place on the screen, and the
# screenshots hold the window alone.
#
#   source "$(dirname "$0")/lib.sh" "$1"    # $1: the built program
#   e2e_start                                 # Xvfb + program, waits for the window
#                                             # (X_WINDOW, X_PROGRAM_PID, x_window_geometry)
#   e2e_to_corner                             # the window to the screen's top left
#   e2e_key s; e2e_click 640 260; e2e_drag 640 260 700 300 [shift]
#   e2e_shot name.png; e2e_pixel name.png X Y  -> "R G B"
#   e2e_expect_pixel name.png X Y "R G B" what
#   e2e_read_block name.png W H X Y; e2e_block_pixel X Y  -> E2E_PIXEL
#   e2e_quit                                  # Escape, waits for exit status 0
#
# E2E_PRELOAD: libraries loaded into the program alone (LD_PRELOAD), not into
# the X server or the tools. A sanitizer report anywhere in the program's
# output fails the test, whatever the program's exit status.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/x_session.sh"

E2E_PROGRAM="$(readlink -f "$1")"
E2E_DIR="$(mktemp -d /tmp/quillform-e2e.XXXXXX)"
E2E_OUT="$E2E_DIR/console.txt"
E2E_WX=0 E2E_WY=0 E2E_WW=0 E2E_WH=0
mkdir -p "$E2E_DIR/data"
cp "$E2E_PROGRAM" "$E2E_DIR/quillform"

e2e_fail() {
  echo "FAIL: $*" >&2
  echo "--- console" >&2
  cat "$E2E_OUT" >&2 2>/dev/null || true
  exit 1
}

# The first line of any AddressSanitizer, LeakSanitizer or
# UndefinedBehaviorSanitizer report.
E2E_SANITIZER_REPORT='^==[0-9]+==ERROR: [A-Za-z]+Sanitizer|: runtime error: |^SUMMARY: [A-Za-z]+Sanitizer'

e2e_cleanup() {
  local rc=$?
  x_session_stop
  if grep -Eq "$E2E_SANITIZER_REPORT" "$E2E_OUT" 2>/dev/null; then
    echo "FAIL: a sanitizer report in the program's output" >&2
    echo "--- console" >&2
    cat "$E2E_OUT" >&2
    rc=1
  fi
  if [ "${E2E_KEEP:-0}" = 1 ]; then echo "kept $E2E_DIR" >&2; else rm -rf "$E2E_DIR"; fi
  exit "$rc"
}
trap e2e_cleanup EXIT

e2e_start() {
  x_session_start 1920x1080x24 "$E2E_DIR" "$E2E_OUT" env ${E2E_PRELOAD:+LD_PRELOAD="$E2E_PRELOAD"} ./quillform "$@" ||
    e2e_fail "$X_FAILURE"
  xdotool windowfocus --sync "$X_WINDOW" 2>/dev/null || true
  e2e_locate
  sleep 0.5  # a few frames, so the first frame is drawn and mouse input counts
}

# Where the window is now: E2E_WX, E2E_WY (its top-left corner on the
# screen) and its size E2E_WW x E2E_WH. Without a window manager the window
# may sit a pixel off the screen's corner.
e2e_locate() {
  read -r E2E_WX E2E_WY E2E_WW E2E_WH <<<"$(x_window_geometry | tr ',x' '  ')"
}
e2e_to_corner() {
  xdotool windowmove --sync "$X_WINDOW" 0 0 2>/dev/null || true
  e2e_settle 0.5
  e2e_locate
}

# "F" twice: the whole 1920 x 1080 screen from its corner, then the window
# at GEOMETRY ("X,Y WxH").
e2e_full_screen_and_back() {  # geometry what
  local full
  e2e_key f
  e2e_settle 0.5
  full=$(x_window_geometry)
  [ "$full" = "0,0 1920x1080" ] || e2e_fail "full screen from $2 gave $full"
  e2e_key f
  e2e_settle 0.5
  [ "$(x_window_geometry)" = "$1" ] || e2e_fail "back from full screen ($2) gave $(x_window_geometry), not $1"
}

e2e_settle() { sleep "${1:-0.3}"; }
e2e_key() { xdotool key --delay 60 "$@"; e2e_settle; }
e2e_keydown() { xdotool keydown "$1"; e2e_settle 0.15; }
e2e_keyup() { xdotool keyup "$1"; e2e_settle 0.15; }
# --sync waits for the pointer to move: to where it is already, it waits
# 15 s for nothing. There the move is left out; it would send no motion.
e2e_move() {
  local x=$(($1 + E2E_WX)) y=$(($2 + E2E_WY))
  [ "$(xdotool getmouselocation | cut -d' ' -f1,2)" = "x:$x y:$y" ] && return 0
  xdotool mousemove --sync "$x" "$y"
}
e2e_click() { e2e_move "$1" "$2"; xdotool click 1; e2e_settle; }
# A click held for a few frames, as a hand clicks: the panel serves a
# button at an update between the press and the release.
e2e_click_held() {
  e2e_move "$1" "$2"
  xdotool mousedown 1
  e2e_settle 0.1
  xdotool mouseup 1
  e2e_settle
}
e2e_doubleclick() { e2e_move "$1" "$2"; xdotool click --repeat 2 --delay 40 1; e2e_settle; }
# A drag in three parts, so a test can act between its steps.
# Press at (x0, y0); each key named after goes down after the button (so the
# drag sees a modifier change mid-drag).
e2e_drag_press() {  # x0 y0 [key...]
  local key
  e2e_move "$1" "$2"
  xdotool mousedown 1
  e2e_settle 0.15
  shift 2
  for key in "$@"; do
    xdotool keydown "$key"
    e2e_settle 0.15
  done
}
# Steps i0 to i1 of n along the line from (x0, y0) to (x1, y1).
e2e_drag_steps() {  # x0 y0 x1 y1 i0 i1 n
  local i
  for i in $(seq "$5" "$6"); do
    e2e_move $(($1 + ($3 - $1) * i / $7)) $(($2 + ($4 - $2) * i / $7))
    sleep 0.03
  done
}
# Release the button, then let go of each key named.
e2e_drag_release() {  # [key...]
  local key
  xdotool mouseup 1
  for key in "$@"; do
    e2e_settle 0.15
    xdotool keyup "$key"
  done
  e2e_settle
}
# Press at the first point, move there in eight steps, release at the second.
# With a key name as fifth argument, that key goes down after the button
# and up after the release.
e2e_drag() {  # x0 y0 x1 y1 [key]
  e2e_drag_press "$1" "$2" ${5:+"$5"}
  e2e_drag_steps "$1" "$2" "$3" "$4" 1 8 8
  e2e_drag_release ${5:+"$5"}
}

# A picture of the window alone, as it is on the screen now; a part off the
# screen (a window at -1,-1) is black.
e2e_shot() {
  e2e_locate
  import -window root "$E2E_DIR/screen.png"
  convert "$E2E_DIR/screen.png" -background black \
    -extent "${E2E_WW}x${E2E_WH}$(printf '%+d%+d' "$E2E_WX" "$E2E_WY")" +repage "$E2E_DIR/$1"
}
# Every pixel of a w x h run of a picture from (x, y), one "R G B" a line.
e2e_run_pixels() {  # shot w h x y
  convert "$E2E_DIR/$1" -crop "$2x$3+$4+$5" -depth 8 txt:- | tail -n +2 |
    sed -E 's/.*\(([0-9]+),([0-9]+),([0-9]+).*/\1 \2 \3/'
}
# Prints "R G B" of one pixel of a picture.
e2e_pixel() { e2e_run_pixels "$1" 1 1 "$2" "$3"; }
# A w x h block of a picture from (x, y), read once for many checks: one
# convert instead of one a pixel. e2e_block_pixel sets E2E_PIXEL to "R G B"
# of a pixel in it, in picture coordinates (no subshell, so a pixel outside
# the block fails the test instead of reading as empty).
e2e_read_block() {  # shot w h x y
  mapfile -t E2E_BLOCK < <(e2e_run_pixels "$@")
  [ "${#E2E_BLOCK[@]}" -eq $(($2 * $3)) ] ||
    e2e_fail "$1: block $2x$3+$4+$5 gave ${#E2E_BLOCK[@]} pixels"
  E2E_BLOCK_W=$2 E2E_BLOCK_H=$3 E2E_BLOCK_X=$4 E2E_BLOCK_Y=$5
}
e2e_block_pixel() {  # x y
  local bx=$(($1 - E2E_BLOCK_X)) by=$(($2 - E2E_BLOCK_Y))
  [ "$bx" -ge 0 ] && [ "$bx" -lt "$E2E_BLOCK_W" ] && [ "$by" -ge 0 ] && [ "$by" -lt "$E2E_BLOCK_H" ] ||
    e2e_fail "pixel ($1,$2) lies outside the block read"
  E2E_PIXEL=${E2E_BLOCK[by * E2E_BLOCK_W + bx]}
}
e2e_expect_block_pixel() {  # x y "R G B" what
  e2e_block_pixel "$1" "$2"
  [ "$E2E_PIXEL" = "$3" ] || e2e_fail "$4: pixel ($1,$2) is ($E2E_PIXEL), expected ($3)"
}
e2e_expect_pixel() {  # shot x y "R G B" what
  local got
  got=$(e2e_pixel "$1" "$2" "$3")
  [ "$got" = "$4" ] || e2e_fail "$5: pixel ($2,$3) is ($got), expected ($4)"
}
# A grey level within a tolerance, for blended pixels.
e2e_expect_grey() {  # shot x y level tolerance what
  local r g b
  read -r r g b <<<"$(e2e_pixel "$1" "$2" "$3")"
  [ "$r" = "$g" ] && [ "$g" = "$b" ] || e2e_fail "$6: pixel ($2,$3) is ($r $g $b), not grey"
  [ $((r > $4 ? r - $4 : $4 - r)) -le "$5" ] || e2e_fail "$6: pixel ($2,$3) is grey $r, expected about $4"
}
# The highest red level in a run (the pixels checked with it are grey).
e2e_run_max_red() {  # shot w h x y
  e2e_run_pixels "$1" "$2" "$3" "$4" "$5" | awk 'BEGIN {m = 0} $1 > m {m = $1} END {print m}'
}
# Whether a run holds a pixel of the given colour.
e2e_run_has() {  # shot w h x y "R G B"
  # Count every match: a grep that stops early would break the pipe.
  [ "$(e2e_run_pixels "$1" "$2" "$3" "$4" "$5" | grep -cx "$6")" -gt 0 ]
}

e2e_console() { cat "$E2E_OUT"; }
e2e_data() { cat "$E2E_DIR/data/$1"; }

e2e_quit() {
  xdotool key Escape
  local rc=0
  wait "$X_PROGRAM_PID" || rc=$?
  X_PROGRAM_PID=""
  [ "$rc" -eq 0 ] || e2e_fail "exit status $rc after Escape"
}
