#!/usr/bin/env bash
# A whole session of the built program, as a user has one: start, a title
# typed, every page visited with Ctrl+Page Down, Alt+X and Don't save. GTK
# writes its complaints about controls given no room (negative sizes, boxes
# that cannot share out their space) to standard error; there must be none.
set -u
binary=$1
data=$2
. "$(dirname "$0")/window_sandbox.sh"
root=$(make_sandbox quiet "$data")
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$root"' EXIT
cd "$root/work"
HOME="$root" "$binary" >stdout.txt 2>stderr.txt &
pid=$!
window=$(wait_for_window)
[ -n "$window" ] || { echo "no window"; exit 1; }
sleep 0.5
# Without a window manager the keyboard follows the pointer.
xdotool mousemove --window "$window" 200 200
sleep 0.2
xdotool type --delay 20 "Emma"
for _ in 1 2 3 4; do
  xdotool key --clearmodifiers ctrl+Next
  sleep 0.5
done
grep -q 'C01_setPlan 99' DEBUG.txt || { echo "the plan page was not reached"; cat DEBUG.txt; exit 1; }
# The title makes an edited plan: Exit asks about it, and Don't save ends
# the program.
xdotool mousemove --window "$window" 200 200
sleep 0.2
xdotool key --clearmodifiers alt+x
question=""
for _ in $(seq 1 50); do
  question=$(xdotool search --onlyvisible --pid "$pid" '' 2>/dev/null | grep -vx "$window" | head -n 1)
  [ -n "$question" ] && break
  sleep 0.1
done
[ -n "$question" ] || { echo "Exit did not ask about the edited plan"; exit 1; }
xdotool mousemove --window "$question" 20 20
sleep 0.3
xdotool key --clearmodifiers alt+n
for _ in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && { echo "still running after Don't save"; exit 1; }
wait "$pid" || { echo "exit status $?"; exit 1; }
pid=""
if grep -E 'Gtk-(CRITICAL|WARNING)|GLib-GObject-(CRITICAL|WARNING)' stderr.txt; then
  echo "the toolkit complained (above)"
  exit 1
fi
echo "ok"
