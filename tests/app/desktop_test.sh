#!/usr/bin/env bash
# What the desktop sees of the program under a window manager: the window
# carries the program's book icon, and the toolkit's settings live in
# $XDG_CONFIG_HOME/velisto/, where an old ~/.velisto is moved once.
set -u
binary=$1
data=$2
. "$(dirname "$0")/window_sandbox.sh"
sandbox_with_window_manager desktop "$data"
fail() { echo "$*"; exit 1; }
cd "$root/work"
# The settings an earlier version left in the home folder.
printf 'Kept=from the old file\n' >"$root/.velisto"
HOME="$root" XDG_CONFIG_HOME="$root/config-home" "$binary" >stdout.txt 2>stderr.txt &
pid=$!
window=$(wait_for_window)
[ -n "$window" ] || fail "no window"

# _NET_WM_ICON: width, height and ARGB pixels, one icon after another. The
# 128 x 128 one shows the red cover at (8, 60), left of the pages.
icon=$(xprop -id "$window" -notype -f _NET_WM_ICON 32c _NET_WM_ICON | sed 's/^[^=]*= //; s/,//g')
[ -n "$icon" ] || fail "no _NET_WM_ICON"
read -r -a words <<<"$icon"
sizes=""
cover=""
at=0
while [ "$at" -lt "${#words[@]}" ]; do
  w=${words[$at]}
  h=${words[$((at + 1))]}
  sizes="$sizes ${w}x$h"
  if [ "$w" = 128 ]; then cover=${words[$((at + 2 + 60 * 128 + 8))]}; fi
  at=$((at + 2 + w * h))
done
for size in 16x16 32x32 48x48 128x128; do
  case " $sizes " in *" $size "*) ;; *) fail "no $size icon among:$sizes" ;; esac
done
[ "$(printf '%08x' "$cover")" = ffb3262a ] || fail "the 128 x 128 icon is not the book: $(printf '%08x' "$cover") at (8, 60)"

# The close box ends the program and the toolkit writes its settings.
wmctrl -i -c "$window"
wait_until 10 ended "$pid" || fail "still running after the close box"
pid=""
settings="$root/config-home/velisto/velisto.conf"
[ -f "$settings" ] || fail "no $settings"
grep -q '^Kept=from the old file$' "$settings" || fail "the old settings were not moved: $(cat "$settings")"
[ -e "$root/.velisto" ] && fail "~/.velisto is still there"
echo "ok: icons$sizes; settings in $settings"
