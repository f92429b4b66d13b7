#!/usr/bin/env bash
# Resident memory stays flat over a long playback of a dense record: two
# 3,001-point key frames, "Fill Shape" and "Play" switched on in the panel,
# handles and anchors shown. Every frame is a new outline to fill and some
# five thousand marks to draw; the program must not keep more of what the
# driver or the allocator holds from one frame to the next.
source "$(dirname "$0")/lib.sh" "$1"
HERE="$(cd "$(dirname "$0")" && pwd)"

STILL=${QF_MEMORY_STILL:-3}  # seconds of the filled record drawn still, then the first reading
PLAY=${QF_MEMORY_PLAY:-30}   # seconds of playback read after it
BOUND_KIB=$((16 * 1024))      # growth allowed over the playback

# Two rasteriser threads for a software renderer: half a minute of playback
# should not take every core from the tests starting beside it.
export LP_NUM_THREADS=2
python3 "$HERE/dense_outlines.py" record "$E2E_DIR/data/SavedShapes.xml"
e2e_start
e2e_to_corner
rss_kib() { awk '/^VmRSS:/ {print $2}' "/proc/$X_PROGRAM_PID/status"; }

e2e_key x  # hides the help screen
e2e_key l
e2e_settle 0.5
# The fourth row of either page: "Fill Shape" on page 1, "Play" on page 2.
e2e_key 1
e2e_click_held 145 176
sleep "$STILL"
first=$(rss_kib)
e2e_key 2
e2e_click_held 145 176

e2e_settle 1
e2e_shot a.png
sleep 1
e2e_shot b.png
# Playing: the outline moved between the two pictures; filled: the centre is white.
moved=$(compare -metric AE "$E2E_DIR/a.png" "$E2E_DIR/b.png" null: 2>&1 || true)
[ "${moved%% *}" -gt 1000 ] 2>/dev/null || e2e_fail "the outline did not move during playback ($moved pixels differ)"
for shot in a.png b.png; do
  e2e_expect_pixel "$shot" 640 360 "255 255 255" "the outline filled in $shot"
done

most=$first
for _ in $(seq 1 "$PLAY"); do
  sleep 1
  now=$(rss_kib)
  [ -n "$now" ] || e2e_fail "the program ended during playback"
  [ "$now" -gt "$most" ] && most=$now
done
echo "resident: $((first / 1024)) MiB before playback, at most $((most / 1024)) MiB over ${PLAY} s of it"
[ $((most - first)) -le "$BOUND_KIB" ] ||
  e2e_fail "resident memory grew by $(((most - first) / 1024)) MiB during playback (allowed $((BOUND_KIB / 1024)))"

e2e_quit
echo "ok"
