#!/usr/bin/env bash
# Modifiers through real X key codes (a US keyboard): each of Shift, Control
# and Alt pressed and released before and during a drag, with the other
# modifiers held, decides what the drag does to the outline from the next
# motion on; also when the key goes to another window that has the focus
# then. The outline is read from the record "S" appends.
source "$(dirname "$0")/lib.sh" "$1"
source "$(dirname "$0")/keycodes.sh"

e2e_start
e2e_to_corner
keycodes_check_us
e2e_key z  # takes the help screen away; "z" has no command

# The start shape back to the start-up outline: the end shape is never
# edited, so view it, copy it onto the start shape and view the start again.
reset_start_shape() {
  e2e_key space c space
}

# The last record "S" appended must be the Nth, with the start shape
# expected after a drag of point SEL through two halves, each with its
# action: t translate, s scale, m move the point (an anchor takes its
# handles), o move the point alone (Control: handles stay). Positions are
# the pointer's window pixels where each half ends.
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

# name | point (h: handle 2, a: anchor 3) | keys before the press |
# keys after the first half | actions of the two halves | "elsewhere": the
# keys after the first half go to another window, which has the focus then
CASES=(
  "Shift pressed during a drag|h||+$SHIFT_L|m t"
  "Shift released during a drag|h|+$SHIFT_L|-$SHIFT_L|t m"
  "right Shift pressed during an Alt drag|h|+$ALT_L|+$SHIFT_R|s m"
  "Shift released during a Shift and Alt drag|h|+$SHIFT_L +$ALT_L|-$SHIFT_L|m s"
  "Shift pressed during a Control drag of an anchor|a|+$CONTROL_L|+$SHIFT_L|o t"
  "Shift pressed before a drag with Alt held|h|+$ALT_L +$SHIFT_L||m m"
  "Shift released before a drag with Alt held|h|+$ALT_L +$SHIFT_L -$SHIFT_L||s s"
  "Alt pressed during a drag|h||+$ALT_L|m s"
  "Alt released during a drag|h|+$ALT_L|-$ALT_L|s m"
  "Alt pressed during a Shift drag|h|+$SHIFT_L|+$ALT_L|t m"
  "Alt released during a Shift and Alt drag|h|+$SHIFT_L +$ALT_L|-$ALT_L|m t"
  "Alt pressed before a drag with Shift held|h|+$SHIFT_L +$ALT_L||m m"
  "Alt released before a drag with Shift held|h|+$SHIFT_L +$ALT_L -$ALT_L||t t"
  "Control pressed during an anchor drag|a||+$CONTROL_L|m o"
  "Control released during an anchor drag|a|+$CONTROL_L|-$CONTROL_L|o m"
  "Control pressed during a Shift drag of an anchor|a|+$SHIFT_L|+$CONTROL_L|t t"
  "Control pressed during a Shift and Alt anchor drag|a|+$SHIFT_L +$ALT_L|+$CONTROL_L|m o"
  "Control released during a Shift and Alt anchor drag|a|+$SHIFT_L +$ALT_L +$CONTROL_L|-$CONTROL_L|o m"
  "Control pressed before an anchor drag with Shift and Alt held|a|+$SHIFT_L +$ALT_L +$CONTROL_L||o o"
  "Control released before an anchor drag with Shift and Alt held|a|+$SHIFT_L +$ALT_L +$CONTROL_L -$CONTROL_L||m m"
  "Shift pressed during a drag with the focus elsewhere|h||+$SHIFT_L|m t|elsewhere"
  "Shift released during a drag with the focus elsewhere|h|+$SHIFT_L|-$SHIFT_L|t m|elsewhere"
)

# The other window: xev's, in the screen's far corner, clear of the editor's.
xev -geometry 100x100+1700+900 >/dev/null 2>&1 &
XEV_PID=$!
OTHER_WINDOW=""
for _ in $(seq 1 100); do
  OTHER_WINDOW=$(xdotool search --name "Event Tester" 2>/dev/null | head -1 || true)
  [ -n "$OTHER_WINDOW" ] && break
  sleep 0.1
done
[ -n "$OTHER_WINDOW" ] || e2e_fail "xev's window did not appear"

n=0
for c in "${CASES[@]}"; do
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
  # Each half in one xdotool run; the pauses let the program handle the
  # motion before the keys change (a motion reads the modifiers X holds).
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
  selected=$(tail -n +$((E2E_MARK + 1)) "$E2E_OUT")
  [ "$selected" = "User selected point $sel" ] || e2e_fail "$name: the press printed '$selected'"
  e2e_key s
  n=$((n + 1))
  expect_start_shape "$name" $n $sel "$first" $xm $ym "$second" $x1 $y1
done

x_stop_pid "$XEV_PID"
e2e_quit
echo "ok"
