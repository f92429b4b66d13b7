#!/usr/bin/env bash
# The keys the commands name, through real X key codes (a US keyboard), with
# any modifier held: Tab toggles the panel also where X reports Shift+Tab as
# another key symbol (ISO_Left_Tab), and Space switches the viewed key frame.
# Both are read from the screen.
source "$(dirname "$0")/lib.sh" "$1"
source "$(dirname "$0")/keycodes.sh"

e2e_start
e2e_to_corner
keycodes_check_us
e2e_key z  # takes the help screen away; "z" has no command

# The panel's labels show in the header's "Save Settings" row while it is shown.
panel_shown() {
  e2e_shot panel.png
  e2e_run_has panel.png 270 20 10 32 "255 255 255"
}
panel_shown || e2e_fail "the panel is not shown before the Tab cases"
shown=1
# Each case toggles once, so a Tab that is not delivered leaves every later
# case wrong too.
TAB_CASES=(
  "Shift|+$SHIFT_L"
  "right Shift|+$SHIFT_R"
  "Shift and Control|+$SHIFT_L +$CONTROL_L"
  "Shift and Alt|+$SHIFT_L +$ALT_L"
  "Control|+$CONTROL_L"
  "Alt|+$ALT_L"
  "no modifier|"
)
# One key (by key code) pressed and released while the keys held down, then
# every key let go.
press_held() {  # KEYCODE KEY_OPS...
  local code=$1
  shift
  key_ops "$@"
  xdotool key -- "$code"
  e2e_settle
  let_go_all
}

for c in "${TAB_CASES[@]}"; do
  IFS='|' read -r name keys <<<"$c"
  # shellcheck disable=SC2086
  press_held "$TAB" $keys
  shown=$((1 - shown))
  if panel_shown; then now=1; else now=0; fi
  [ "$now" = "$shown" ] || e2e_fail "Tab with $name held: panel shown is $now, expected $shown"
done

# "Viewing START SHAPE!" begins 16 pixels left of where "Viewing END
# SHAPE!" does: its first letters are the only light pixels there.
viewing_start() {
  e2e_shot status.png
  [ "$(e2e_run_max_red status.png 14 12 1110 700)" -ge 200 ]
}
viewing_start || e2e_fail "not viewing the start shape before the Space cases"
start=1
for c in "Shift|+$SHIFT_L" "Shift and Alt|+$SHIFT_L +$ALT_L" "Alt|+$ALT_L" "no modifier|"; do
  IFS='|' read -r name keys <<<"$c"
  # shellcheck disable=SC2086
  press_held "$SPACE" $keys
  start=$((1 - start))
  if viewing_start; then now=1; else now=0; fi
  [ "$now" = "$start" ] || e2e_fail "Space with $name held: viewing the start shape is $now, expected $start"
done

e2e_quit
echo "ok"
