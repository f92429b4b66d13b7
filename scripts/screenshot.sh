#!/usr/bin/env bash
# Takes docs/screenshot.png: the editor under a private Xvfb, the help screen
# hidden, the settings panel up, an outline reshaped by two handle drags.
#   scripts/screenshot.sh [program]   (default: bin/quillform, built if missing)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
program="${1:-$root/bin/quillform}"
if [ ! -x "$program" ]; then
  "$root/scripts/build.sh" "$root/build" >/dev/null
  program="$root/bin/quillform"
fi
program="$(readlink -f "$program")"

source "$root/tests/support/x_session.sh"
work="$(mktemp -d /tmp/quillform-shot.XXXXXX)"
cleanup() {
  x_session_stop
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/data"

x_session_start 1280x720x24 "$work" "$work/console.txt" "$program" || { echo "screenshot: $X_FAILURE" >&2; exit 1; }
xdotool windowmove --sync "$X_WINDOW" 0 0 2>/dev/null || true
sleep 0.8

drag() {  # x0 y0 x1 y1
  xdotool mousemove --sync "$1" "$2" mousedown 1
  sleep 0.1
  for i in 1 2 3 4 5 6 7 8; do
    xdotool mousemove --sync $(($1 + ($3 - $1) * i / 8)) $(($2 + ($4 - $2) * i / 8))
    sleep 0.03
  done
  xdotool mouseup 1
  sleep 0.2
}

xdotool key x  # any key hides the help screen
sleep 0.3
# Pull the top handle up and out, the bottom one in: a drop-like figure.
drag 740 260 820 170
drag 740 460 660 520
xdotool mousemove --sync 1000 600
sleep 0.4

mkdir -p "$root/docs"
import -window "$X_WINDOW" "$root/docs/screenshot.png"
echo "wrote $root/docs/screenshot.png"
xdotool key Escape
wait "$X_PROGRAM_PID" 2>/dev/null || true
X_PROGRAM_PID=""
