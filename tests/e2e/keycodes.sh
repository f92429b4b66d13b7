#!/usr/bin/env bash
# Keys by their X key codes, for the end-to-end tests of modifiers: source
# after lib.sh.
#   keycodes_check_us          fails the test unless the server's keyboard is
#                              the US one the codes below are for
#   key_ops +50 +64 -64        key codes down (+) and up (-), in order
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

# Keys by code; the ones down are remembered so a case lets go of them all.
HELD=()
key_ops() {  # "+50 +64 -64": down, down, up
  local op code
  for op in "$@"; do
    code=${op:1}
    if [ "${op:0:1}" = + ]; then
      xdotool keydown -- "$code"
      HELD+=("$code")
    else
      xdotool keyup -- "$code"
      HELD=("${HELD[@]/$code/}")
    fi
    e2e_settle 0.15
  done
}
let_go_all() {
  local code
  for code in "${HELD[@]}"; do [ -n "$code" ] && xdotool keyup -- "$code"; done
  HELD=()
  e2e_settle 0.15
}

