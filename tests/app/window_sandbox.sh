# Sourced by the shell tests that start the built program: a working folder
# beside a Data folder of its own, and a wait for the main window.

# make_sandbox NAME DATA: prints the root of a new sandbox whose Data folder
# reaches the pictures and help of DATA and has an empty Books folder.
make_sandbox() {
  local root
  root=$(mktemp -d "/tmp/velisto-$1-XXXXXX")
  mkdir -p "$root/work" "$root/Data/Books"
  ln -s "$2/icons" "$root/Data/icons"
  ln -s "$2/Help" "$root/Data/Help"
  ln -s Help "$root/Data/help"
  ln -s Data "$root/data"
  echo "$root"
}

# wait_until SECONDS COMMAND...: runs COMMAND until it succeeds, looking
# again every 50 ms; fails if it has not within SECONDS. The tests wait for
# the state they expect this way, never for a fixed time.
wait_until() {
  local tries=$(($1 * 20))
  shift
  until "$@" 2>/dev/null; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.05
  done
}

# traced RECORD: DEBUG.txt in the working folder holds RECORD (a grep
# pattern).
traced() { grep -q -- "$1" DEBUG.txt 2>/dev/null; }

# pointer_on WINDOW [X Y]: moves the pointer to a place in WINDOW and waits
# until the X server has it there; without a window manager the keyboard
# follows the pointer.
pointer_on() {
  local x y X Y
  eval "$(xdotool getwindowgeometry --shell "$1" | grep -E '^(X|Y)=')"
  x=$((X + ${2:-200})) y=$((Y + ${3:-200}))
  xdotool mousemove "$x" "$y"
  wait_until 10 pointer_at "$x" "$y"
}
pointer_at() {
  [ "$(xdotool getmouselocation --shell | grep -E '^(X|Y)=' | tr '\n' ' ')" = "X=$1 Y=$2 " ]
}

# wait_for_visible PATTERN TENTHS: prints the id of the first visible window
# whose name matches PATTERN, or nothing after TENTHS tenths of a second.
wait_for_visible() {
  local window=""
  for _ in $(seq 1 "$2"); do
    window=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    sleep 0.1
  done
  echo "$window"
}

# wait_for_window: the visible main window, within ten seconds.
wait_for_window() { wait_for_visible 'Quorrin    Velisto' 100; }

# end_with_alt_x PID WINDOW: presses Alt+X in the window and expects the
# program to end with status 0 within ten seconds.
end_with_alt_x() {
  local pid=$1 window=$2 status
  pointer_on "$window"
  xdotool key --clearmodifiers alt+x
  if ! wait_until 10 ended "$pid"; then
    echo "still running after Alt+X"
    kill "$pid"
    return 1
  fi
  wait "$pid"
  status=$?
  [ $status -eq 0 ] || { echo "exit status $status"; return 1; }
}


# sandbox_with_window_manager NAME DATA: sets root to a new sandbox and starts
# openbox (wm) for it; at exit the program whose id is in pid, the window
# manager and the sandbox go.
sandbox_with_window_manager() {
  root=$(make_sandbox "$1" "$2")
  pid=""
  trap end_sandbox EXIT
  HOME="$root" openbox --sm-disable >/dev/null 2>&1 &
  wm=$!
  wait_until 10 window_manager_running || { echo "openbox did not start"; exit 1; }
}

# The window manager has taken the screen over: the root window names a
# window of its that is there (one left by an earlier run is gone).
window_manager_running() {
  local id
  id=$(xprop -root _NET_SUPPORTING_WM_CHECK | sed -n 's/.*window id # //p')
  [ -n "$id" ] && xprop -id "$id" _NET_WM_NAME | grep -qi openbox
}

# dialogs PID WINDOW: the windows PID shows besides WINDOW (the search also
# finds the root window and the toolkit's hidden 1 x 1 window).
dialogs() {
  local w
  for w in $(xdotool search --onlyvisible --pid "$1" '' 2>/dev/null); do
    [ "$w" = "$2" ] && continue
    xwininfo -id "$w" 2>/dev/null | grep -q 'the root window\|Width: 1$' && continue
    echo "$w"
  done
}

# only_window PID WINDOW: WINDOW is the only window PID shows.
only_window() { [ -z "$(dialogs "$1" "$2")" ]; }

# ended PID: the process is gone.
ended() { ! kill -0 "$1" 2>/dev/null; }

end_sandbox() {
  [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
  [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null
  [ -n "${root:-}" ] && rm -rf "$root"
}

# wait_for_help: the visible help window, within five seconds.
wait_for_help() { wait_for_visible '^Help' 50; }
