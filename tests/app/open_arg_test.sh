#!/usr/bin/env bash
# "velisto PLAN.qrp" starts the window with that plan, read as File > Open
# reads it; a file that is not a plan gets Open's message, and the program
# stays usable (Alt+X still ends it with status 0).
set -u
binary=$(readlink -f "$1")
data=$2
plan=$3
. "$(dirname "$0")/window_sandbox.sh"
root=$(make_sandbox open "$data")
trap 'rm -rf "$root"' EXIT

# run ARGUMENT: starts the program with one argument, waits for its window
# and for the given trace record, then ends it with Alt+X.
run() {
  local record=$2 window pid
  (cd "$root/work" && rm -f DEBUG.txt &&
    HOME="$root" exec "$binary" "$1" >stdout.txt 2>stderr.txt) &
  pid=$!
  wait_until 10 grep -q "$record" "$root/work/DEBUG.txt" ||
    { echo "no \"$record\""; cat "$root/work/DEBUG.txt"; kill $pid; return 1; }
  window=$(wait_for_window)
  [ -n "$window" ] || { echo "no window"; kill $pid; return 1; }
  pointer_on "$window"
  # A message box, if any, is answered first.
  if [ "$3" = message ]; then
    xdotool key --clearmodifiers Return
    wait_until 5 grep -q 'C01_OnOpen 99' "$root/work/DEBUG.txt"
    wait_until 5 only_window "$pid" "$window" || { echo "the message stays"; kill $pid; return 1; }
    pointer_on "$window" 210 210
  fi
  end_with_alt_x $pid "$window"
}

# A plan given by a path relative to the folder the program starts in.
cp "$plan" "$root/work/Moby Dick.qrp"
run "Moby Dick.qrp" 'C01_OnOpen opened' none || exit 1
trace="$root/work/DEBUG.txt"
grep -q 'OnInit open$' "$trace" || { echo "not opened at start"; exit 1; }
# Open's records of the values read: pages 1 to 250.
grep -q 'C01_OnOpen 2 1$' "$trace" && grep -q 'C01_OnOpen 3 250$' "$trace" ||
  { echo "plan not read"; cat "$trace"; exit 1; }

# Not a plan: Open's message, nothing read, and the window goes on.
printf 'not a plan\r\n' >"$root/work/bad.qrp"
run "$root/work/bad.qrp" 'C01_OnOpen not read' message || exit 1
grep -q 'C01_OnOpen opened' "$root/work/DEBUG.txt" && { echo "bad file opened"; exit 1; }
echo "ok"
