#!/usr/bin/env bash
# Starts the built program beside a Data folder, waits for its window, presses
# Alt+X and expects exit status 0 with OnExit traced once.
set -u
binary=$1
data=$2
. "$(dirname "$0")/window_sandbox.sh"
root=$(make_sandbox exit "$data")
trap 'rm -rf "$root"' EXIT
cd "$root/work"
HOME="$root" "$binary" >stdout.txt 2>stderr.txt &
pid=$!
wait_until 10 traced 'OnInit 99'
window=$(wait_for_window)
[ -n "$window" ] || { echo "no window"; kill $pid; exit 1; }
end_with_alt_x $pid "$window" || exit 1
exits=$(grep -c 'QRNS0101 OnExit$' DEBUG.txt)
ends=$(grep -c 'QRNS0101 OnExit 99$' DEBUG.txt)
[ "$exits" -eq 1 ] && [ "$ends" -eq 1 ] || { echo "OnExit $exits, OnExit 99 $ends"; cat DEBUG.txt; exit 1; }
tail -n 2 DEBUG.txt | grep -q 'OnExit 99' || { echo "OnExit 99 is not last"; exit 1; }
echo "ok"
