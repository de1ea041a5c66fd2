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

# wait_for_window: prints the id of the visible main window, or nothing after
# ten seconds.
wait_for_window() {
  local window=""
  for _ in $(seq 1 100); do
    window=$(xdotool search --onlyvisible --name 'Quorrin    Velisto' 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    sleep 0.1
  done
  echo "$window"
}

# end_with_alt_x PID WINDOW: presses Alt+X in the window and expects the
# program to end with status 0 within ten seconds.
end_with_alt_x() {
  local pid=$1 window=$2 status
  # Without a window manager the keyboard follows the pointer.
  xdotool mousemove --window "$window" 200 200
  sleep 0.2
  xdotool key --clearmodifiers alt+x
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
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
  sleep 1
}

end_sandbox() {
  [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
  [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null
  [ -n "${root:-}" ] && rm -rf "$root"
}

# wait_for_help: prints the id of the visible help window, or nothing after
# five seconds.
wait_for_help() {
  local help=""
  for _ in $(seq 1 50); do
    help=$(xdotool search --onlyvisible --name '^Help' 2>/dev/null | head -n 1)
    [ -n "$help" ] && break
    sleep 0.1
  done
  echo "$help"
}
