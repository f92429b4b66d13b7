#!/usr/bin/env bash
# Drags of the start-up outline with modifier keys going down and up by
# their X key codes, for the end-to-end tests of modifiers: source after
# lib.sh and keycodes.sh, then
#   modifier_drags_run CASE...
# starts the program, runs each case from the start-up outline and checks
# the start shape that "S" saves after it, then quits. A case is
#   name | point | keys before the press | keys after the first half |
#   actions of the two halves | focus
# point: h (handle 2) or a (anchor 3); keys as key_ops takes them; actions:
# t translate, s scale, m move the point (an anchor takes its handles),
# o move the point alone (Control: handles stay); focus "elsewhere": the
# keys after the first half go to another window, which has the focus then;
# "at once": the drag and the keys in its middle are sent in one burst, with
# no pause for the program to catch up.

# The start shape back to the start-up outline: the end shape is never
# edited, so view it, copy it onto the start shape and view the start again.
reset_start_shape() {
  e2e_key space c space
}

# The last record "S" appended must be the Nth, with the start shape
# expected after a drag of point SEL through two halves, each with its
# action. Positions are the pointer's window pixels where each half ends.
expect_start_shape() {  # case n sel action1 x1 y1 action2 x2 y2
  python3 - "$E2E_DIR/data/SavedShapes.xml" "$@" <<'EOF' || e2e_fail "$1: the outline is not what the modifiers ask"
import sys, xml.etree.ElementTree as ET
path, case, n, sel = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
# Window pixels to shape units: from the centre (640, 360), at zoom 100.
halves = [(sys.argv[5], (int(sys.argv[6]) - 640) / 100, (int(sys.argv[7]) - 360) / 100),
          (sys.argv[8], (int(sys.argv[9]) - 640) / 100, (int(sys.argv[10]) - 360) / 100)]
pts = [[0.0, -1.0], [1.0, -1.0], [1.0, 1.0], [0.0, 1.0]]
for action, x, y in halves:
    old = list(pts[sel])
    to = [x, y]
    if action == "t":
        for p in pts:
            p[0] += to[0] - old[0]; p[1] += to[1] - old[1]
    elif action == "s":
        r = [to[k] / old[k] if old[k] != 0 else to[k] for k in (0, 1)]
        for p in pts:
            p[0] *= r[0]; p[1] *= r[1]
    elif action == "m" and sel % 3 == 0:
        for i in (sel - 1, sel + 1):
            if 0 <= i < len(pts):
                pts[i][0] += to[0] - old[0]; pts[i][1] += to[1] - old[1]
    pts[sel] = to
records = ET.fromstring("<r>" + open(path).read() + "</r>").findall("Animation")
if len(records) != n:
    sys.exit(f"{case}: {len(records)} records, expected {n}")
got = [(float(p.findtext("x")), float(p.findtext("y"))) for p in records[-1].findall("Points")[0].findall("Point")]
if len(got) != len(pts) or any(abs(g[0] - p[0]) > 0.002 or abs(g[1] - p[1]) > 0.002 for g, p in zip(got, pts)):
    sys.exit(f"{case}: expected {pts}, got {got}")
EOF
}

# The other window: xev's, in the screen's far corner, clear of the editor's.
open_other_window() {
  xev -geometry 100x100+1700+900 >/dev/null 2>&1 &
  XEV_PID=$!
  OTHER_WINDOW=""
  for _ in $(seq 1 100); do
    OTHER_WINDOW=$(xdotool search --name "Event Tester" 2>/dev/null | head -1 || true)
    [ -n "$OTHER_WINDOW" ] && break
    sleep 0.1
  done
  [ -n "$OTHER_WINDOW" ] || e2e_fail "xev's window did not appear"
}

modifier_drags_run() {  # case...
  local c name point before during actions focus first second sel x0 y0 x1 y1 xm ym selected n op burst
  XEV_PID=""
  e2e_start
  e2e_to_corner
  keycodes_check_us
  e2e_key z  # takes the help screen away; "z" has no command
  case "$*" in *"|elsewhere"*) open_other_window ;; esac
  n=0
  for c in "$@"; do
    IFS='|' read -r name point before during actions focus <<<"$c"
    read -r first second <<<"$actions"
    reset_start_shape
    # Handle 2 from (740,460) through (760,470) to (780,480); anchor 3 straight
    # down from (640,460) through (640,480) to (640,500), so holding the last
    # point on the axis leaves it where the pointer is.
    if [ "$point" = h ]; then
      sel=2 x0=740 y0=460 x1=780 y1=480
    else
      sel=3 x0=640 y0=460 x1=640 y1=500
    fi
    xm=$(((x0 + x1) / 2)) ym=$(((y0 + y1) / 2))
    # shellcheck disable=SC2086
    key_ops $before
    E2E_MARK=$(wc -l <"$E2E_OUT")
    if [ "$focus" = "at once" ]; then
      burst=()
      for op in $during; do
        if [ "${op:0:1}" = + ]; then burst+=(keydown "${op:1}"); HELD+=("${op:1}")
        else burst+=(keyup "${op:1}"); HELD=("${HELD[@]/${op:1}/}"); fi
      done
      xdotool mousemove --sync $((x0 + E2E_WX)) $((y0 + E2E_WY)) mousedown 1 \
        mousemove --sync $((xm + E2E_WX)) $((ym + E2E_WY)) "${burst[@]}" \
        mousemove --sync $((x1 + E2E_WX)) $((y1 + E2E_WY)) mouseup 1
      e2e_settle
      let_go_all
    else
      # Each half in one xdotool run; the pauses let the program handle the
      # motion before the keys change.
      xdotool mousemove --sync $((x0 + E2E_WX)) $((y0 + E2E_WY)) mousedown 1 sleep 0.15 \
        mousemove --sync $(((x0 + xm) / 2 + E2E_WX)) $(((y0 + ym) / 2 + E2E_WY)) sleep 0.03 \
        mousemove --sync $((xm + E2E_WX)) $((ym + E2E_WY)) sleep 0.2
      if [ "$focus" = elsewhere ]; then xdotool windowfocus --sync "$OTHER_WINDOW"; fi
      # shellcheck disable=SC2086
      key_ops $during
      xdotool mousemove --sync $(((xm + x1) / 2 + E2E_WX)) $(((ym + y1) / 2 + E2E_WY)) sleep 0.03 \
        mousemove --sync $((x1 + E2E_WX)) $((y1 + E2E_WY)) sleep 0.15 mouseup 1
      let_go_all
      if [ "$focus" = elsewhere ]; then xdotool windowfocus --sync "$X_WINDOW"; fi
    fi
    selected=$(tail -n +$((E2E_MARK + 1)) "$E2E_OUT")
    [ "$selected" = "User selected point $sel" ] || e2e_fail "$name: the press printed '$selected'"
    e2e_key s
    n=$((n + 1))
    expect_start_shape "$name" $n $sel "$first" $xm $ym "$second" $x1 $y1
  done
  if [ -n "$XEV_PID" ]; then x_stop_pid "$XEV_PID"; fi
  e2e_quit
}
