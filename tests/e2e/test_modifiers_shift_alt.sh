#!/usr/bin/env bash
# Modifiers through real X key codes (a US keyboard): Shift and Alt pressed
# and released before and during a drag, with the other held, decide what
# the drag does to the outline from the next motion on (Alt pressed while
# Shift is held comes from X as Meta).
# The outline is read from the record "S" appends after each drag.
source "$(dirname "$0")/lib.sh" "$1"
source "$(dirname "$0")/keycodes.sh"
source "$(dirname "$0")/modifier_drags.sh"

# name | point | keys before the press | keys after the first half |
# actions of the two halves | focus (modifier_drags.sh)
modifier_drags_run \
  "Shift pressed during a drag|h||+$SHIFT_L|m t" \
  "Shift released during a drag|h|+$SHIFT_L|-$SHIFT_L|t m" \
  "right Shift pressed during an Alt drag|h|+$ALT_L|+$SHIFT_R|s m" \
  "Shift released during a Shift and Alt drag|h|+$SHIFT_L +$ALT_L|-$SHIFT_L|m s" \
  "Shift pressed before a drag with Alt held|h|+$ALT_L +$SHIFT_L||m m" \
  "Shift released before a drag with Alt held|h|+$ALT_L +$SHIFT_L -$SHIFT_L||s s" \
  "Alt pressed during a drag|h||+$ALT_L|m s" \
  "Alt released during a drag|h|+$ALT_L|-$ALT_L|s m" \
  "Alt pressed during a Shift drag|h|+$SHIFT_L|+$ALT_L|t m" \
  "Alt released during a Shift and Alt drag|h|+$SHIFT_L +$ALT_L|-$ALT_L|m t" \
  "Alt pressed before a drag with Shift held|h|+$SHIFT_L +$ALT_L||m m" \
  "Alt released before a drag with Shift held|h|+$SHIFT_L +$ALT_L -$ALT_L||t t" \
  "Shift pressed between two motions sent at once|h||+$SHIFT_L|m t|at once" \
  "Alt pressed between two motions sent at once with Shift held|h|+$SHIFT_L|+$ALT_L|t m|at once"
echo "ok"
