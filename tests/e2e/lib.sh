#!/usr/bin/env bash
# Shared steps for the end-to-end tests: a private Xvfb, the real program in
# a scratch folder with its own data/, X input through xdotool, screenshots.
#
#   source "$(dirname "$0")/lib.sh" "$1"    # $1: the built program
#   e2e_start                                 # Xvfb + program, waits for the window
#   e2e_key s; e2e_click 640 260; e2e_drag 640 260 700 300 [shift]
#   e2e_shot name.png; e2e_pixel name.png X Y  -> "R G B"
#   e2e_quit                                  # Escape, waits for exit status 0
set -euo pipefail

E2E_PROGRAM="$(readlink -f "$1")"
E2E_DIR="$(mktemp -d /tmp/quillform-e2e.XXXXXX)"
E2E_OUT="$E2E_DIR/console.txt"
E2E_XVFB_PID=""
E2E_PID=""
E2E_WINDOW=""
mkdir -p "$E2E_DIR/data"
cp "$E2E_PROGRAM" "$E2E_DIR/quillform"

e2e_fail() {
  echo "FAIL: $*" >&2
  echo "--- console" >&2
  cat "$E2E_OUT" >&2 2>/dev/null || true
  exit 1
}

e2e_cleanup() {
  [ -n "$E2E_PID" ] && kill "$E2E_PID" 2>/dev/null || true
  [ -n "$E2E_XVFB_PID" ] && kill "$E2E_XVFB_PID" 2>/dev/null || true
  if [ "${E2E_KEEP:-0}" = 1 ]; then echo "kept $E2E_DIR" >&2; else rm -rf "$E2E_DIR"; fi
}
trap e2e_cleanup EXIT

# Xvfb picks a free display itself and writes its number to a pipe.
e2e_xvfb() {
  local fifo="$E2E_DIR/displayfd"
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  E2E_XVFB_PID=$!
  local n
  read -r n <"$fifo" || e2e_fail "Xvfb did not start"
  export DISPLAY=":$n"
}

e2e_start() {
  e2e_xvfb
  (cd "$E2E_DIR" && exec ./quillform "$@" >"$E2E_OUT" 2>&1) &
  E2E_PID=$!
  for _ in $(seq 1 100); do
    E2E_WINDOW=$(xdotool search --name "Tamsel's Quillform v0.1" 2>/dev/null | head -1 || true)
    [ -n "$E2E_WINDOW" ] && break
    sleep 0.1
  done
  [ -n "$E2E_WINDOW" ] || e2e_fail "no window appeared"
  xdotool windowfocus --sync "$E2E_WINDOW" 2>/dev/null || true
  sleep 0.5  # a few frames, so the first frame is drawn and mouse input counts
}

e2e_settle() { sleep "${1:-0.3}"; }
e2e_key() { xdotool key --delay 60 "$@"; e2e_settle; }
e2e_keydown() { xdotool keydown "$1"; e2e_settle 0.15; }
e2e_keyup() { xdotool keyup "$1"; e2e_settle 0.15; }
e2e_move() { xdotool mousemove --sync "$1" "$2"; }
e2e_click() { e2e_move "$1" "$2"; xdotool click 1; e2e_settle; }
e2e_doubleclick() { e2e_move "$1" "$2"; xdotool click --repeat 2 --delay 40 1; e2e_settle; }
# Press at the first point, move there in steps, release at the second.
# With a key name as fifth argument, that key goes down after the button
# (so the drag sees a modifier change mid-drag) and up after the release.
e2e_drag() {
  local x0=$1 y0=$2 x1=$3 y1=$4 key=${5:-} steps=8
  e2e_move "$x0" "$y0"
  xdotool mousedown 1
  e2e_settle 0.15
  if [ -n "$key" ]; then
    xdotool keydown "$key"
    e2e_settle 0.15
  fi
  for i in $(seq 1 "$steps"); do
    e2e_move $((x0 + (x1 - x0) * i / steps)) $((y0 + (y1 - y0) * i / steps))
    sleep 0.03
  done
  xdotool mouseup 1
  if [ -n "$key" ]; then
    e2e_settle 0.15
    xdotool keyup "$key"
  fi
  e2e_settle
}

e2e_shot() { import -window root "$E2E_DIR/$1"; }
# Prints "R G B" of one pixel of a screenshot.
e2e_pixel() {
  convert "$E2E_DIR/$1" -crop "1x1+$2+$3" -depth 8 txt:- | tail -1 |
    sed -E 's/.*\(([0-9]+),([0-9]+),([0-9]+).*/\1 \2 \3/'
}
e2e_console() { cat "$E2E_OUT"; }
e2e_data() { cat "$E2E_DIR/data/$1"; }

e2e_quit() {
  xdotool key Escape
  local rc=0
  wait "$E2E_PID" || rc=$?
  E2E_PID=""
  [ "$rc" -eq 0 ] || e2e_fail "exit status $rc after Escape"
}
