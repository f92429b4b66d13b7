#!/usr/bin/env bash
# Modifiers through real X key codes (a US keyboard): Control pressed and
# released before and during a drag of an anchor, with Shift and Alt held or
# not, decides whether its handles follow from the next motion on; and Shift
# pressed or released while another window has the focus still counts.
# The outline is read from the record "S" appends after each drag.
source "$(dirname "$0")/lib.sh" "$1"
source "$(dirname "$0")/keycodes.sh"
source "$(dirname "$0")/modifier_drags.sh"

# name | point | keys before the press | keys after the first half |
# actions of the two halves | focus (modifier_drags.sh)
modifier_drags_run \
  "Shift pressed during a Control drag of an anchor|a|+$CONTROL_L|+$SHIFT_L|o t" \
  "Control pressed during an anchor drag|a||+$CONTROL_L|m o" \
  "Control released during an anchor drag|a|+$CONTROL_L|-$CONTROL_L|o m" \
  "Control pressed during a Shift drag of an anchor|a|+$SHIFT_L|+$CONTROL_L|t t" \
  "Control pressed during a Shift and Alt anchor drag|a|+$SHIFT_L +$ALT_L|+$CONTROL_L|m o" \
  "Control released during a Shift and Alt anchor drag|a|+$SHIFT_L +$ALT_L +$CONTROL_L|-$CONTROL_L|o m" \
  "Control pressed before an anchor drag with Shift and Alt held|a|+$SHIFT_L +$ALT_L +$CONTROL_L||o o" \
  "Control released before an anchor drag with Shift and Alt held|a|+$SHIFT_L +$ALT_L +$CONTROL_L -$CONTROL_L||m m" \
  "Shift pressed during a drag with the focus elsewhere|h||+$SHIFT_L|m t|elsewhere" \
  "Shift released during a drag with the focus elsewhere|h|+$SHIFT_L|-$SHIFT_L|t m|elsewhere"
echo "ok"
