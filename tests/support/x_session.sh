# A private X server with the editor's window in it, for the end-to-end
# tests (tests/e2e/lib.sh) and scripts/screenshot.sh. Source it; it sets no
# shell options of its own.
#
#   x_session_start SCREEN FOLDER LOG PROGRAM [ARGS...]
#       Xvfb with one screen of SCREEN (WxHxDEPTH), PROGRAM run in FOLDER with
#       its output to LOG, and its window found: sets DISPLAY, X_SERVER_PID,
#       X_PROGRAM_PID and X_WINDOW. Returns non-zero with X_FAILURE set when
#       it could not.
#   x_session_stop      ends the program and the server
#   x_window_geometry   prints "X,Y WxH" of X_WINDOW
#
# X_WINDOW_WAIT: seconds the window may take to appear (default 60).

X_TITLE="Tamsel's Quillform v0.1"
X_SERVER_PID=""
X_PROGRAM_PID=""
X_WINDOW=""
X_FAILURE=""

# Whether the display takes a client, asked a few times in two seconds.
x_display_answers() {
  local _
  for _ in $(seq 1 20); do
    xdpyinfo -display "$1" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

# Xvfb picks a free display itself and writes its number to a pipe once it
# takes clients. -noreset: by default an X server resets when its last
# client leaves, and refuses the clients that connect meanwhile ("failed to
# open display"); the searches for the window come and go while the program
# connects. A server that does not start or does not answer is tried again.
x_server_start() {  # SCREEN FOLDER
  local fifo="$2/displayfd" n try
  for try in 1 2 3; do
    rm -f "$fifo"
    mkfifo "$fifo"
    Xvfb -displayfd 3 -noreset -screen 0 "$1" -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
    X_SERVER_PID=$!
    n=""
    read -r n <"$fifo" || true
    rm -f "$fifo"
    if [ -n "$n" ] && x_display_answers ":$n"; then
      export DISPLAY=":$n"
      return 0
    fi
    x_stop_pid "$X_SERVER_PID"
    X_SERVER_PID=""
  done
  X_FAILURE="Xvfb did not start (tried $try times)"
  return 1
}

x_program_start() {  # FOLDER LOG PROGRAM [ARGS...]
  local folder=$1 log=$2
  shift 2
  (cd "$folder" && exec "$@" >"$log" 2>&1) &
  X_PROGRAM_PID=$!
}

# Waits for the program's window: 0 when it is there, 1 when it did not come
# in time, 2 when the program ended first. A loaded machine may take many
# seconds to start the program; the wait ends as soon as the window shows.
x_window_wait() {
  local deadline=$((SECONDS + ${X_WINDOW_WAIT:-60}))
  X_WINDOW=""
  while [ "$SECONDS" -lt "$deadline" ]; do
    X_WINDOW=$(xdotool search --name "$X_TITLE" 2>/dev/null | head -1 || true)
    [ -n "$X_WINDOW" ] && return 0
    if ! kill -0 "$X_PROGRAM_PID" 2>/dev/null; then
      X_FAILURE="the program ended before its window appeared"
      return 2
    fi
    sleep 0.1
  done
  X_FAILURE="no window appeared in ${X_WINDOW_WAIT:-60} s"
  return 1
}

x_session_start() {  # SCREEN FOLDER LOG PROGRAM [ARGS...]
  local screen=$1 folder=$2 log=$3 try rc
  shift 3
  for try in 1 2 3; do
    x_server_start "$screen" "$folder" || return 1
    x_program_start "$folder" "$log" "$@"
    rc=0
    x_window_wait || rc=$?
    [ "$rc" -eq 0 ] && return 0
    # Only a display lost under the program is worth another try; any other
    # end of the program is its own fault and is reported as it is.
    if [ "$rc" -ne 2 ] || ! grep -q "failed to open display" "$log" 2>/dev/null; then return 1; fi
    x_session_stop
  done
  X_FAILURE="the program could not open the display (tried $try times)"
  return 1
}

x_stop_pid() {
  [ -n "$1" ] || return 0
  kill "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

x_session_stop() {
  x_stop_pid "$X_PROGRAM_PID"
  X_PROGRAM_PID=""
  x_stop_pid "$X_SERVER_PID"
  X_SERVER_PID=""
}

x_window_geometry() {
  xdotool getwindowgeometry "$X_WINDOW" | awk '/Position/ {p = $2} /Geometry/ {g = $2} END {print p, g}'
}
