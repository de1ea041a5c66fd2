#!/usr/bin/env bash
# A damaged configuration file (an entry with no name, a group given twice,
# bytes that are not text, a help-bookmark count of billions, an unknown
# paper) neither raises a toolkit assertion nor stalls the start or the help
# window: the program comes up, traces what it left out, F1 shows the help,
# and Alt+X ends it with status 0.
set -u
binary=$1
data=$2
. "$(dirname "$0")/window_sandbox.sh"
root=$(make_sandbox config "$data")
trap 'rm -rf "$root"' EXIT
cd "$root/work"
printf '=nameless\nhcBookmarksCnt=2000000000\n[PageSetup]\nPaper=9999\n[Other]\nk=1\n[PageSetup]\nLandscape=0\n\001\002\377\376=\200\n' \
  >"$root/.velisto"
HOME="$root" XDG_CONFIG_HOME="$root/.config" "$binary" >stdout.txt 2>stderr.txt &
pid=$!
wait_until 10 traced 'OnInit 99' || { echo "no start"; cat stderr.txt; kill $pid; exit 1; }
window=$(wait_for_window)
[ -n "$window" ] || { echo "no window"; kill $pid; exit 1; }
# The help window reads the bookmarks as the count says: it comes up.
pointer_on "$window"
xdotool key --clearmodifiers F1
help=$(wait_for_help)
[ -n "$help" ] || { echo "no help window"; kill $pid; exit 1; }
# Out from under the pointer, which the keyboard follows with no window
# manager.
xdotool windowmove --sync "$help" 900 700
end_with_alt_x $pid "$window" || { cat stderr.txt; exit 1; }
if grep -q 'internal check failed' stderr.txt DEBUG.txt; then
  echo "a toolkit check failed"; cat stderr.txt; exit 1
fi
for said in 'line 1: not an entry with a name' 'group \[PageSetup\] given again' \
            'line 9: not text' 'hcBookmarksCnt "2000000000"'; do
  grep -q "config .*$said" DEBUG.txt || { echo "not traced: $said"; cat DEBUG.txt; exit 1; }
done
echo "ok"
