#!/usr/bin/env bash
# The window as a screen reader reads it, through the desktop's accessibility
# bus (AT-SPI): the built program opens a plan, and accessibility_tree.py
# walks its accessible objects, moves the keys on a calendar and in the plan
# table, and checks what would be announced.
set -u
binary=$1
data=$2
plan=$3
here=$(cd "$(dirname "$0")" && pwd)
# A session bus of its own, on which the accessibility bus starts.
if [ -z "${VELISTO_A11Y_SESSION:-}" ]; then
  exec env VELISTO_A11Y_SESSION=1 dbus-run-session -- "$0" "$@"
fi
. "$here/window_sandbox.sh"
root=$(make_sandbox a11y "$data")
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$root"' EXIT
cd "$root/work"
cp "$plan" plan.qrp
# A plan in the books folder with reading today, for Today's reading.
/usr/bin/python3 - "$root/Data/Books/Emma.qrp" <<'PY'
import datetime, sys
# The plan file's day numbers count from this day.
zero = datetime.date(1900, 1, 10)
start = (datetime.date.today() - zero).days
open(sys.argv[1], "w", newline="").write(
    "Emma\r\n1\r\n300\r\n%d.5\r\n%d.5\r\n0\r\n" % (start, start + 29))
PY
unset NO_AT_BRIDGE
HOME="$root" "$binary" plan.qrp >stdout.txt 2>stderr.txt &
pid=$!
window=$(wait_for_window)
[ -n "$window" ] || { echo "no window"; cat stderr.txt; exit 1; }
wait_until 10 traced 'OnInit 99'
# Without a window manager the keyboard follows the pointer.
pointer_on "$window"
"$binary" --plan plan.qrp >rows.txt
/usr/bin/python3 "$here/accessibility_tree.py" rows.txt && exit 0
echo "the program's standard error:"
tail -n 20 stderr.txt
exit 1
