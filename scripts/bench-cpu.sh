#!/usr/bin/env bash
# The editor's CPU at 60 frames a second beside a bare GLUT loop drawing the
# same grid (bench/bare_grid_loop.cpp), all under one private Xvfb of
# 1280 x 720, one program at a time, each for a fixed time. A program's CPU
# is its utime + stime (every thread) from /proc/PID/stat over a window
# after a warm-up, in cores; each scene is run again in every round, the
# rounds interleaved so that a change of load falls on all scenes alike, and
# the medians are printed with each scene's ratio to the bare grid-lines loop.
#
#   scripts/bench-cpu.sh [program [bare_grid_loop]]
#       default bin/quillform and build/bare_grid_loop (./scripts/build.sh builds both)
#   QF_CPU_ROUNDS   rounds, each scene once a round (default 7)
#   QF_CPU_WARMUP   seconds from the scene's last key to the window (default 2)
#   QF_CPU_WINDOW   seconds measured (default 5)
#   QF_CPU_DENSE=0  leaves out the 1,000-segment scene
#
# Before measuring, it checks from screenshots that the bare loop's line and
# quad versions light the same pixels and that both match the editor's grid
# wherever the editor draws nothing else; it exits 1 when they do not.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
program="$(readlink -f "${1:-$root/bin/quillform}")"
bare="$(readlink -f "${2:-$root/build/bare_grid_loop}")"
rounds=${QF_CPU_ROUNDS:-7}
warmup=${QF_CPU_WARMUP:-2}
window=${QF_CPU_WINDOW:-5}
dense=${QF_CPU_DENSE:-1}
for f in "$program" "$bare"; do
  [ -x "$f" ] || { echo "bench-cpu: $f is missing; run ./scripts/build.sh" >&2; exit 1; }
done
for tool in Xvfb xdotool xdpyinfo import compare convert python3 timeout; do
  command -v "$tool" >/dev/null || { echo "bench-cpu: $tool is missing (scripts/install-deps.sh --tests)" >&2; exit 1; }
done

source "$root/tests/support/x_session.sh"
X_WINDOW_WAIT=30
EDITOR_TITLE=$X_TITLE
work="$(mktemp -d /tmp/quillform-cpu.XXXXXX)"
cleanup() {
  x_session_stop
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
tick=$(getconf CLK_TCK)

# The editor's folders, each with its data/: an empty one, and one holding the dense record.
mkdir -p "$work/editor/data" "$work/dense/data" "$work/bare" "$work/results" "$work/shots"
python3 "$root/tests/e2e/dense_outlines.py" record "$work/dense/data/SavedShapes.xml"

fail() {
  echo "bench-cpu: $*" >&2
  exit 1
}

# utime + stime of a process and all its threads, in clock ticks (fields 14
# and 15, counted after the command name, which may hold spaces).
cpu_ticks() { sed 's/.*) //' "/proc/$1/stat" | awk '{print $12 + $13}'; }
now_ns() { date +%s%N; }
# X input never waits long: a stuck xdotool must not hang the run.
xdo() { timeout 10 xdotool "$@"; }

# Window corner on the screen (a window without a manager may sit off by one).
WX=0 WY=0
locate() {
  local g
  g=$(x_window_geometry | tr ',x' '  ')
  read -r WX WY _ _ <<<"$g"
}

# Starts SCENE's program and brings it to the scene; leaves X_PROGRAM_PID.
start_scene() {  # scene
  local folder args=()
  case "$1" in
    bare-*) X_TITLE="bare grid loop: ${1#bare-}"; folder=$work/bare; args=("$bare" "${1#bare-}") ;;
    dense) X_TITLE=$EDITOR_TITLE; folder=$work/dense; args=("$program") ;;
    *) X_TITLE=$EDITOR_TITLE; folder=$work/editor; args=("$program") ;;
  esac
  x_program_start "$folder" "$work/console-$1.txt" "${args[@]}"
  x_window_wait || fail "$1: $X_FAILURE"
  xdo windowmove --sync "$X_WINDOW" 0 0 >/dev/null 2>&1 || true
  xdo windowfocus --sync "$X_WINDOW" >/dev/null 2>&1 || true
  locate
  sleep 0.5  # the first frames: from then on input counts
  case "$1" in
    panel) xdo key x ;;                 # any key hides the help screen; the panel stays
    plain) xdo key --delay 300 x Tab ;; # and Tab hides the panel
    dense)
      # The record's 1,000-segment key frames, every mark shown, played back
      # ("Play", the fourth row of the panel's second page), panel hidden.
      xdo key --delay 300 x l 2
      sleep 0.5
      xdo mousemove $((145 + WX)) $((176 + WY))
      xdo mousedown 1
      sleep 0.1
      xdo mouseup 1
      sleep 0.3
      xdo key Tab
      ;;
  esac
}

stop_scene() {
  x_stop_pid "$X_PROGRAM_PID"
  X_PROGRAM_PID=""
}

# The window alone as it is on the screen now.
shot() {  # file
  locate
  timeout 20 import -window root "$work/shots/screen.png"
  convert "$work/shots/screen.png" -background black \
    -extent "1280x720$(printf '%+d%+d' "$WX" "$WY")" +repage "$1"
}
# Pixels that differ between two pictures, in the geometry given (or all).
differing() {  # a b [geometry]
  local a=$1 b=$2 out
  if [ -n "${3:-}" ]; then
    convert "$1" -crop "$3" +repage "$work/shots/a-crop.png"
    convert "$2" -crop "$3" +repage "$work/shots/b-crop.png"
    a=$work/shots/a-crop.png b=$work/shots/b-crop.png
  fi
  out=$(compare -metric AE "$a" "$b" null: 2>&1 || true)
  echo "${out%% *}"
}

# One measurement of a scene: its cores, the X server's, and the frame
# rate: the bare loop's median over the window, the editor's own figure at
# its end where it shows one (panel hidden), "-" where not.
measure() {  # scene -> appends "cores xcores fps" to results/scene
  local pid t0 t1 c0 c1 x0 x1 fps
  start_scene "$1"
  pid=$X_PROGRAM_PID
  sleep "$warmup"
  kill -0 "$pid" 2>/dev/null || fail "$1: the program ended during the warm-up"
  c0=$(cpu_ticks "$pid") x0=$(cpu_ticks "$X_SERVER_PID") t0=$(now_ns)
  local lines0
  lines0=$(wc -l <"$work/console-$1.txt")
  sleep "$window"
  c1=$(cpu_ticks "$pid") x1=$(cpu_ticks "$X_SERVER_PID") t1=$(now_ns)
  kill -0 "$pid" 2>/dev/null || fail "$1: the program ended during the window"
  fps=-
  case "$1" in
    bare-*)
      fps=$(tail -n +$((lines0 + 1)) "$work/console-$1.txt" | awk '/^fps / {print $2}' | sort -g |
        awk '{v[NR] = $1} END {if (NR) print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2); else print "-"}')
      ;;
    plain | dense)
      # With the panel hidden the editor shows its own frame rate, top left.
      shot "$work/shots/fps.png"
      convert "$work/shots/fps.png" -depth 8 "rgb:$work/shots/fps.rgb"
      fps=$(python3 "$root/scripts/read-screen-text.py" "$work/shots/fps.rgb" 10 20 |
        awk '/^FPS: [0-9.]+$/ {printf "%.1f", $2; ok = 1} END {if (!ok) print "-"}') || fps=-
      ;;
  esac
  stop_scene
  awk -v c=$((c1 - c0)) -v x=$((x1 - x0)) -v t=$((t1 - t0)) -v k="$tick" -v f="$fps" \
    'BEGIN {printf "%.4f %.4f %s\n", c / k / (t / 1e9), x / k / (t / 1e9), f}' >>"$work/results/$1"
}

median() {  # column file
  awk -v c="$1" '{print $c}' "$2" | grep -v '^-$' | sort -g |
    awk '{v[NR] = $1} END {if (!NR) print "-"; else print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2)}'
}
range() {  # column file
  awk -v c="$1" '{print $c}' "$2" | sort -g | awk 'NR == 1 {lo = $1} {hi = $1} END {printf "%.3f to %.3f", lo, hi}'
}

echo "bench-cpu: $(date -u '+%Y-%m-%d %H:%M:%S UTC'), $(nproc) cores, load at start:$(uptime | sed 's/.*load average://')"
echo "  editor $program"
echo "  bare loop $bare"
echo "  ${rounds} rounds, warm-up ${warmup} s, window ${window} s${LP_NUM_THREADS:+, LP_NUM_THREADS=$LP_NUM_THREADS}"
x_server_start 1280x720x24 "$work" || fail "$X_FAILURE"
echo "  Xvfb on $DISPLAY, $(xdpyinfo | awk '/dimensions:/ {print $2}')x$(xdpyinfo | awk '/depth of root/ {print $5; exit}')"

# --- the same pixels: bare lines against bare quads, and against the editor's grid
start_scene bare-lines
sleep 0.5
shot "$work/shots/lines.png"
stop_scene
start_scene bare-quads
sleep 0.5
shot "$work/shots/quads.png"
stop_scene
start_scene plain
sleep 0.5
shot "$work/shots/plain.png"
stop_scene
if [ "$dense" = 1 ]; then
  # The dense scene must be a new frame every time: the outline moves.
  start_scene dense
  sleep 1
  shot "$work/shots/dense-a.png"
  sleep 0.5
  shot "$work/shots/dense-b.png"
  stop_scene
  moved=$(differing "$work/shots/dense-a.png" "$work/shots/dense-b.png")
  [ "$moved" -gt 1000 ] 2>/dev/null || fail "dense: the outline did not move in playback ($moved pixels differ)"
  echo "dense scene: $moved pixels changed in half a second of playback"
fi
# The editor's plain scene draws only the grid and axes left and right of
# the outline (within 104 pixels of the centre line) and between its texts.
quads_vs_lines=$(differing "$work/shots/lines.png" "$work/shots/quads.png")
left=$(differing "$work/shots/lines.png" "$work/shots/plain.png" 530x660+0+30)
right=$(differing "$work/shots/lines.png" "$work/shots/plain.png" 530x660+750+30)
echo "pixels differing: bare quads against bare lines ${quads_vs_lines} of 921600;" \
  "bare lines against the editor's grid ${left} + ${right} of 2 x 349800"
same_pixels=1
[ "$quads_vs_lines" = 0 ] && [ "$left" = 0 ] && [ "$right" = 0 ] || same_pixels=0

scenes=(bare-lines bare-quads bare-clear help panel plain)
[ "$dense" = 1 ] && scenes+=(dense)
for r in $(seq 1 "$rounds"); do
  for s in "${scenes[@]}"; do measure "$s"; done
  echo "  round $r of $rounds done, load:$(uptime | sed 's/.*load average://')"
done

describe() {
  case "$1" in
    bare-lines) echo "bare loop: grid and axes as GL lines" ;;
    bare-quads) echo "bare loop: the same pixels as one-pixel quads" ;;
    bare-clear) echo "bare loop: clear and swap alone" ;;
    help) echo "editor, default scene (help screen up)" ;;
    panel) echo "editor, help dismissed, panel shown" ;;
    plain) echo "editor, panel hidden (Tab)" ;;
    dense) echo "editor, 1,000 segments, every mark, playback, panel hidden" ;;
  esac
}

base=$(median 1 "$work/results/bare-lines")
echo
echo "CPU in cores, medians of $rounds (range); ratio to the bare grid-lines loop; the X server's CPU over the same windows"
printf '%-60s %7s  %-16s %6s %8s %5s\n' scene cores range ratio "X server" fps
for s in "${scenes[@]}"; do
  f=$work/results/$s
  m=$(median 1 "$f")
  printf '%-60s %7.3f  %-16s %6.2f %8.3f %5s\n' "$(describe "$s")" "$m" "$(range 1 "$f")" \
    "$(awk -v a="$m" -v b="$base" 'BEGIN {print (b > 0 ? a / b : 0)}')" "$(median 2 "$f")" "$(median 3 "$f")"
done
echo "load at end:$(uptime | sed 's/.*load average://')"
if [ "$same_pixels" != 1 ]; then
  echo "bench-cpu: the bare loop does not draw the editor's grid pixel for pixel; the ratios compare unlike frames" >&2
  exit 1
fi
