#!/usr/bin/env bash
# A whole session of the built program, as a user has one: start, a title
# typed, every page visited with Ctrl+Page Down, Alt+X. GTK writes its
# complaints about controls given no room (negative sizes, boxes that cannot
# share out their space) to standard error; there must be none.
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
end_with_alt_x "$pid" "$window" || exit 1
pid=""
if grep -E 'Gtk-(CRITICAL|WARNING)|GLib-GObject-(CRITICAL|WARNING)' stderr.txt; then
  echo "the toolkit complained (above)"
  exit 1
fi
echo "ok"
