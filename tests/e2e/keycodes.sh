#!/usr/bin/env bash
# Keys by their X key codes, for the end-to-end tests of modifiers: source
# after lib.sh.
#   keycodes_check_us          fails the test unless the server's keyboard is
#                              the US one the codes below are for
#   key_ops +50 +64 -64        key codes down (+) and up (-), in order, then a pause
#   let_go_all                 up with every code key_ops left down

# Key codes, by number: xdotool letting go of a Shift key by name lets go of both.
SHIFT_L=50 SHIFT_R=62 CONTROL_L=37 ALT_L=64 TAB=23 SPACE=65

# The server's keyboard is the US one these codes are for, Alt in Mod1 and
# giving Meta with Shift held, Tab giving ISO_Left_Tab with Shift.
keycodes_check_us() {
  local modmap keymap
  modmap=$(xmodmap -pm)
  keymap=$(xmodmap -pke)
  grep -Eq '^shift +Shift_L \(0x32\), +Shift_R \(0x3e\)' <<<"$modmap" || e2e_fail "Shift is not on 50 and 62: $modmap"
  grep -Eq '^control +Control_L \(0x25\)' <<<"$modmap" || e2e_fail "Control is not on 37: $modmap"
  grep -Eq '^mod1 +Alt_L \(0x40\)' <<<"$modmap" || e2e_fail "Alt is not in Mod1 on 64: $modmap"
  grep -Eq '^keycode +64 = Alt_L Meta_L' <<<"$keymap" || e2e_fail "64 does not give Meta with Shift"
  grep -Eq '^keycode +23 = Tab ISO_Left_Tab' <<<"$keymap" || e2e_fail "23 does not give ISO_Left_Tab with Shift"
  grep -Eq '^keycode +65 = space' <<<"$keymap" || e2e_fail "65 is not Space"
}

# Keys by code, in one xdotool run (X keeps their order), then a pause so
# the program has handled them before what comes next. The keys left down
# are remembered so a case lets go of them all.
HELD=()
key_ops() {  # +50 +64 -64: down, down, up
  local op code args=()
  [ $# -gt 0 ] || return 0
  for op in "$@"; do
    code=${op:1}
    if [ "${op:0:1}" = + ]; then
      args+=(keydown "$code")
      HELD+=("$code")
    else
      args+=(keyup "$code")
      HELD=("${HELD[@]/$code/}")
    fi
  done
  xdotool "${args[@]}"
  e2e_settle 0.2
}
let_go_all() {
  local code args=()
  for code in "${HELD[@]}"; do
    if [ -n "$code" ]; then args+=(keyup "$code"); fi
  done
  HELD=()
  if [ ${#args[@]} -gt 0 ]; then xdotool "${args[@]}"; fi
  e2e_settle 0.15
}
