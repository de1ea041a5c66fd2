#!/usr/bin/env bash
# Under a window manager, the program starts maximised; restoring the window
# gives it its start size of 800 x 600, not a sliver.
set -u
binary=$1
data=$2
. "$(dirname "$0")/window_sandbox.sh"
sandbox_with_window_manager restore "$data"
cd "$root/work"
HOME="$root" "$binary" >stdout.txt 2>stderr.txt &
pid=$!
window=$(wait_for_window)
[ -n "$window" ] || { echo "no window"; exit 1; }
size() { xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}'; }
state() { xprop -id "$window" _NET_WM_STATE; }
maximised() { state | grep -q MAXIMIZED_HORZ; }
wait_until 5 maximised || { echo "not shown maximised: $(state)"; exit 1; }
wmctrl -i -r "$window" -b remove,maximized_vert,maximized_horz
# Restored to its start size, centred on the screen, not a sliver: checked
# until it holds or ten seconds have gone.
check() {
  maximised && { echo "still maximised"; return 1; }
  read -r width height < <(size)
  # 800 x 600 is the frame with its title bar and borders; what is left for
  # the window itself depends on the window manager's theme.
  if [ "$width" -lt 700 ] || [ "$width" -gt 800 ] || [ "$height" -lt 500 ] || [ "$height" -gt 600 ]; then
    echo "restored to $width x $height"
    return 1
  fi
  # Centred on the screen: the frame with its decorations, within a few pixels.
  read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  read -r x y < <(xwininfo -id "$window" | awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4} END {print x, y}')
  read -r screen_width screen_height < <(xwininfo -root | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')
  centre_x=$(( x - left + (width + left + right) / 2 ))
  centre_y=$(( y - top + (height + top + bottom) / 2 ))
  off_x=$(( centre_x - screen_width / 2 ))
  off_y=$(( centre_y - screen_height / 2 ))
  if [ "${off_x#-}" -gt 4 ] || [ "${off_y#-}" -gt 4 ]; then
    echo "restored at $x,$y: centre $centre_x,$centre_y on a $screen_width x $screen_height screen"
    return 1
  fi
}
wait_until 10 check >/dev/null || { check; exit 1; }
echo "ok: restored to $width x $height at $x,$y"
