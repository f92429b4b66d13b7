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

work="$(mktemp -d /tmp/quillform-shot.XXXXXX)"
xvfb_pid=""
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/data"

mkfifo "$work/displayfd"
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$work/displayfd" >/dev/null 2>&1 &
xvfb_pid=$!
read -r display <"$work/displayfd"
export DISPLAY=":$display"

(cd "$work" && exec "$program" >/dev/null 2>&1) &
app_pid=$!
window=""
for _ in $(seq 1 100); do
  window=$(xdotool search --name "Tamsel's Quillform v0.1" 2>/dev/null | head -1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "screenshot: no window appeared" >&2; exit 1; }
xdotool windowmove --sync "$window" 0 0 2>/dev/null || true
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
import -window "$window" "$root/docs/screenshot.png"
echo "wrote $root/docs/screenshot.png"
xdotool key Escape
wait "$app_pid" 2>/dev/null || true
app_pid=""
