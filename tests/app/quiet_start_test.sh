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
wait_until 10 traced 'OnInit 99'
pointer_on "$window"
xdotool type --delay 20 "Emma"
# Each page traces its arrival.
for record in C01_setStartPanel C01_setFinishPanel C01_setDaysOffPanel 'C01_setPlan 99'; do
  xdotool key --clearmodifiers ctrl+Next
  wait_until 10 traced "$record" || { echo "not reached: $record"; cat DEBUG.txt; exit 1; }
done
# The title makes an edited plan: Exit asks about it, and Don't save ends
# the program.
pointer_on "$window"
xdotool key --clearmodifiers alt+x
question=""
asked() {
  question=$(dialogs "$pid" "$window" | head -n 1)
  [ -n "$question" ]
}
wait_until 5 asked || { echo "Exit did not ask about the edited plan"; exit 1; }
pointer_on "$question" 20 20
xdotool key --clearmodifiers alt+n
wait_until 10 ended "$pid" || { echo "still running after Don't save"; exit 1; }
wait "$pid" || { echo "exit status $?"; exit 1; }
pid=""
if grep -E 'Gtk-(CRITICAL|WARNING)|GLib-GObject-(CRITICAL|WARNING)' stderr.txt; then
  echo "the toolkit complained (above)"
  exit 1
fi
echo "ok"
