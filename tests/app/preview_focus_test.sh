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
is_active() { [ "$(printf '%d' "$(active)")" = "$1" ]; }
wait_until 5 is_active "$window"
wait_until 10 traced 'OnInit 99'
xdotool type --delay 20 "Emma"
# Each page traces its arrival.
for record in C01_setStartPanel C01_setFinishPanel C01_setDaysOffPanel 'C01_setPlan 99'; do
  xdotool key --clearmodifiers ctrl+Next
  wait_until 10 traced "$record" || { echo "not reached: $record"; exit 1; }
done
xdotool key --clearmodifiers alt+r
preview=""
preview_shown() {
  preview=$(xdotool search --onlyvisible --name '^Emma$' 2>/dev/null | head -n 1)
  [ -n "$preview" ]
}
wait_until 5 preview_shown || { echo "no preview window"; exit 1; }
grep -q 'QRNSP_previewReport' DEBUG.txt || { echo "no preview traced"; exit 1; }
if grep -q 'QRNSP_printReport$' DEBUG.txt; then echo "printed"; exit 1; fi
wait_until 3 is_active "$preview"
now=$(printf '%d' "$(active)")
[ "$now" = "$preview" ] || { echo "active window $now, not the preview $preview"; exit 1; }
echo "ok: the preview $preview is the active window"
