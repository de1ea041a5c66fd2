#!/usr/bin/env bash
# Under a window manager, Alt+R on a plan opens the preview in front, with
# the keyboard: the main window is disabled meanwhile, so a preview left
# behind it would trap a keyboard user. Only the preview is asked for: the
# program must never print here.
set -u
binary=$1
data=$2
. "$(dirname "$0")/window_sandbox.sh"
sandbox_with_window_manager preview "$data"
cd "$root/work"
HOME="$root" "$binary" >stdout.txt 2>stderr.txt &
pid=$!
window=$(wait_for_window)
[ -n "$window" ] || { echo "no window"; exit 1; }
active() { xprop -root _NET_ACTIVE_WINDOW | awk '{print $NF}'; }
for _ in $(seq 1 50); do
  [ "$(printf '%d' "$(active)")" = "$window" ] && break
  sleep 0.1
done
sleep 0.5
xdotool type --delay 20 "Emma"
for _ in 1 2 3 4; do
  xdotool key --clearmodifiers ctrl+Next
  sleep 0.5
done
grep -q 'C01_setPlan 99' DEBUG.txt || { echo "the plan page was not reached"; exit 1; }
xdotool key --clearmodifiers alt+r
preview=""
for _ in $(seq 1 50); do
  preview=$(xdotool search --onlyvisible --name '^Emma$' 2>/dev/null | head -n 1)
  [ -n "$preview" ] && break
  sleep 0.1
done
[ -n "$preview" ] || { echo "no preview window"; exit 1; }
grep -q 'QRNSP_previewReport' DEBUG.txt || { echo "no preview traced"; exit 1; }
if grep -q 'QRNSP_printReport$' DEBUG.txt; then echo "printed"; exit 1; fi
now=""
for _ in $(seq 1 30); do
  now=$(printf '%d' "$(active)")
  [ "$now" = "$preview" ] && break
  sleep 0.1
done
[ "$now" = "$preview" ] || { echo "active window $now, not the preview $preview"; exit 1; }
echo "ok: the preview $preview is the active window"
