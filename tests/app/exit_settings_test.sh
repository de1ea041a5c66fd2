#!/usr/bin/env bash
# Under a window manager: Alt+X keeps the toolkit's settings (the help
# window's place and size reach the settings file, whether the help window
# is still open or was closed before), and asks about an edited plan first:
# Escape keeps the program running, Enter saves the plan, then it ends. The
# close box asks too.
set -u
binary=$(readlink -f "$1")
data=$2
. "$(dirname "$0")/window_sandbox.sh"
sandbox_with_window_manager settings "$data"
export HOME="$root" XDG_CONFIG_HOME="$root/.config"

# The settings file, where this toolkit keeps it for this program.
settings_file() {
  local f
  for f in "$root/.velisto" "$XDG_CONFIG_HOME"/velisto/* "$XDG_CONFIG_HOME"/velisto.conf; do
    [ -f "$f" ] && { echo "$f"; return; }
  done
}

start() {
  rm -f "$root/.velisto" && rm -rf "$XDG_CONFIG_HOME"
  (cd "$root/work" && rm -f DEBUG.txt && exec "$binary" >stdout.txt 2>stderr.txt) &
  pid=$!
  window=$(wait_for_window)
  [ -n "$window" ] || { echo "no window"; exit 1; }
  wait_until 10 traced_here 'OnInit 99' || { echo "no start"; exit 1; }
}

traced_here() { grep -q -- "$1" "$root/work/DEBUG.txt"; }

# The help window, opened with F1 from the main window.
open_help() {
  xdotool windowactivate --sync "$window"
  xdotool key --clearmodifiers F1
  help=$(wait_for_help)
  [ -n "$help" ] || { echo "no help window"; exit 1; }
  # The window manager hands it the keyboard.
  wait_until 5 is_active "$help"
}

active() { xprop -root _NET_ACTIVE_WINDOW | awk '{print $NF}'; }
is_active() { [ "$(printf '%d' "$(active)")" = "$1" ]; }

alt_x() {
  xdotool windowactivate --sync "$window"
  xdotool key --clearmodifiers alt+x
}

# expect_end: the program ends with status 0 within ten seconds.
expect_end() {
  if ! wait_until 10 ended "$pid"; then
    echo "$1: still running"
    exit 1
  fi
  wait "$pid"
  local status=$?
  pid=""
  [ $status -eq 0 ] || { echo "$1: exit status $status"; exit 1; }
}

# gone WINDOW: the window is no longer there.
gone() { ! xwininfo -id "$1" >/dev/null 2>&1; }

# dialog_active: a window of the program other than the main one has the
# keyboard.
dialog_active() {
  local now
  now=$(printf '%d' "$(active)")
  [ "$now" != "$window" ] && xdotool search --pid "$pid" '' 2>/dev/null | grep -qx "$now"
}

# asked RECORD [COUNT]: the trace holds RECORD COUNT times (1) and the
# question has the keyboard.
asked() {
  wait_until 5 traced_times "$1" "${2:-1}" && wait_until 5 dialog_active
}
traced_times() { [ "$(grep -c -- "$1" "$root/work/DEBUG.txt")" -ge "$2" ]; }

expect_help_settings() {
  local file
  file=$(settings_file)
  [ -n "$file" ] || { echo "$1: no settings file"; exit 1; }
  grep -q '^hcW=' "$file" || { echo "$1: no help window size in $file"; cat "$file"; exit 1; }
}

# The help window still open at Alt+X.
start
open_help
alt_x
expect_end "help open"
expect_help_settings "help open"

# The help window closed first, then an edited plan: the question comes,
# Escape cancels the exit, Enter saves and the program ends.
start
open_help
wmctrl -i -c "$help"
wait_until 5 gone "$help" || { echo "help not closed"; exit 1; }
xdotool windowactivate --sync "$window"
xdotool type --delay 50 "Emma"
alt_x
asked 'C01_askToSave$' || { echo "not asked"; exit 1; }
xdotool key --clearmodifiers Escape
wait_until 5 traced_here 'C01_askToSave cancel$' || { echo "not cancelled"; exit 1; }
kill -0 "$pid" 2>/dev/null || { echo "Cancel ended the program"; exit 1; }
wait_until 5 is_active "$window" || { echo "the question stays"; exit 1; }
alt_x
asked 'C01_askToSave$' 2 || { echo "not asked again"; exit 1; }
xdotool key --clearmodifiers Return
# "saved ../Data/Books/Emma.qrp"
wait_until 5 traced_here 'C01_askToSave save$' || { echo "not saved"; exit 1; }
wait_until 5 test -f "$root/Data/Books/Emma.qrp"
wait_until 5 dialog_active || { echo "no message after saving"; exit 1; }
xdotool key --clearmodifiers Return
expect_end "edited plan"
[ -f "$root/Data/Books/Emma.qrp" ] || { echo "the plan was not saved"; exit 1; }
[ "$(head -n 1 "$root/Data/Books/Emma.qrp" | tr -d '\r')" = "Emma" ] || { echo "saved the wrong plan"; exit 1; }
expect_help_settings "help closed"

# The close box on an edited plan: Escape keeps the window, Don't save ends
# the program without writing the plan.
start
xdotool windowactivate --sync "$window"
xdotool type --delay 50 "Persuasion"
wmctrl -i -c "$window"
asked 'C01_askToSave$' || { echo "close box: not asked"; exit 1; }
xdotool key --clearmodifiers Escape
wait_until 5 traced_here 'C01_askToSave cancel$' || { echo "close box: not cancelled"; exit 1; }
kill -0 "$pid" 2>/dev/null || { echo "close box: Cancel ended the program"; exit 1; }
wait_until 5 is_active "$window" || { echo "close box: the question stays"; exit 1; }
wmctrl -i -c "$window"
asked 'C01_askToSave$' 2 || { echo "close box: not asked again"; exit 1; }
xdotool key --clearmodifiers alt+n
expect_end "close box"
grep -q 'C01_askToSave discard$' "$root/work/DEBUG.txt" || { echo "close box: not let go"; exit 1; }
[ ! -e "$root/Data/Books/Persuasion.qrp" ] || { echo "close box: Don't save saved"; exit 1; }
echo "ok"
