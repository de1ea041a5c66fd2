#!/usr/bin/env bash
# Installs a build into a temporary root as `cmake --install --prefix /usr`
# would for a package, checks what is installed and validates the desktop
# entry, the MIME type and the AppStream metadata; then, as a user with a
# fresh home, starts the installed `velisto` command from an unrelated
# folder: the manual's and the README's examples as written, relative file
# names on the command line (arguments passed as they are), a plan typed and
# saved through the window's File > Save (Alt+S), found in the user's own
# plans folder, a relative plan opened in the window; then without a usable
# HOME, over a layout an older version left, and installed in ~/.local. The
# installation must be the same, byte for byte, afterwards.
# Usage: install_test.sh BUILD_DIR [CONFIG]   (needs an X display)
set -u
build=$1
config=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
fixture="$here/../fixtures/plans/moby_dick.qrp"
. "$here/../app/window_sandbox.sh"

tmp=$(mktemp -d /tmp/velisto-install-XXXXXX)
pid=""
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill "$pid"; fi
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }
# Under the sanitizers: leaks are the command-line tests' to find (they run
# the same commands); here LeakSanitizer's thread tracer now and then crashes
# at the end of a PDF export, which would fail the installation's checks.
case "${ASAN_OPTIONS:-}" in *detect_leaks=1*) export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0" ;; esac

root="$tmp/root"
DESTDIR="$root" cmake --install "$build" --prefix /usr ${config:+--config "$config"} \
  >"$tmp/install.log" 2>&1 || { cat "$tmp/install.log"; fail "cmake --install"; }

usr="$root/usr"
for f in bin/velisto libexec/velisto/velisto libexec/velisto/libvelisto_window.so \
         libexec/velisto/libvelisto_core.so \
         share/velisto/icons/Book.bmp share/velisto/icons/Reading.jpg \
         share/velisto/Help/QRNS0101.hhp share/velisto/Help/QRNS01_about.htm \
         share/velisto/examples/moby.qrp \
         share/applications/velisto.desktop share/mime/packages/velisto.xml \
         share/metainfo/net.quorrin.velisto.metainfo.xml \
         share/icons/hicolor/scalable/apps/velisto.svg share/man/man1/velisto.1.gz \
         lib/systemd/user/velisto-today.service lib/systemd/user/velisto-today.timer; do
  [ -f "$usr/$f" ] || fail "not installed: /usr/$f"
done
[ -x "$usr/bin/velisto" ] && [ -x "$usr/libexec/velisto/velisto" ] || fail "not executable"
for size in 16 32 48 64 128 256; do
  png="$usr/share/icons/hicolor/${size}x${size}/apps/velisto.png"
  file -b "$png" | grep -q "PNG image data, $size x $size" || fail "icon $png: $(file -b "$png")"
done
# The user's plans and the help viewer's cache are never part of it.
[ ! -e "$usr/share/velisto/Books" ] || fail "Books installed"
if find "$usr/share/velisto" -name '*.cached' | grep -q .; then fail "help cache installed"; fi
zcat "$usr/share/man/man1/velisto.1.gz" | grep -q '^\.TH VELISTO 1' || fail "man page"
# Every option the program's usage names is in the manual.
options=$("$usr/libexec/velisto/velisto" --help | grep -o -- '--[a-z][a-z-]*' | sort -u)
[ -n "$options" ] || fail "no options in the usage"
for option in $options; do
  zcat "$usr/share/man/man1/velisto.1.gz" | sed 's/\\-/-/g' | grep -q -- "$option\\b" \
    || fail "man page lacks $option"
done

desktop-file-validate "$usr/share/applications/velisto.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$usr/share/metainfo/net.quorrin.velisto.metainfo.xml" \
  || fail "appstreamcli validate"
# The MIME database built from the package file maps *.qrp to the plan type.
mkdir -p "$tmp/mime/packages"
cp "$usr/share/mime/packages/velisto.xml" "$tmp/mime/packages/"
update-mime-database "$tmp/mime" >"$tmp/mime.log" 2>&1 \
  || { cat "$tmp/mime.log"; fail "update-mime-database"; }
grep -q '^50:application/x-velisto-plan:\*\.qrp$' "$tmp/mime/globs2" || fail "no *.qrp glob"

# The today's-reading timer and its service: off until the user turns the
# timer on, so nothing is linked into a .wants folder.
units="$usr/lib/systemd/user"
if find "$root" -name '*.wants' | grep -q .; then fail "a unit is enabled: $(find "$root" -name '*.wants')"; fi
grep -q '^WantedBy=timers.target$' "$units/velisto-today.timer" || fail "the timer cannot be enabled"
if command -v systemd-analyze >/dev/null; then
  # Its Documentation= is looked up in the installed manual.
  man_check=no
  if command -v man >/dev/null; then man_check=yes; fi
  mkdir -p "$tmp/runtime" && chmod 700 "$tmp/runtime"
  XDG_RUNTIME_DIR="$tmp/runtime" MANPATH="$usr/share/man" \
    systemd-analyze --user --man=$man_check verify "$units/velisto-today.service" "$units/velisto-today.timer" \
    >"$tmp/verify.log" 2>&1 || { cat "$tmp/verify.log"; fail "systemd-analyze verify"; }
else
  echo "systemd-analyze not found: the units are not verified"
fi

snapshot() {
  (cd "$root" && find . -printf '%p %y %m %s %l\n' | LC_ALL=C sort &&
     find . -type f -exec sha256sum {} + | LC_ALL=C sort)
}
snapshot >"$tmp/before.txt"

# A user with a fresh home, in a folder unrelated to the installation.
export HOME="$tmp/home" XDG_DATA_HOME="$tmp/home/data-home"
mkdir -p "$HOME" "$tmp/elsewhere"

# The manual's examples, as written (the package's /usr being $usr here),
# one after the other in an empty folder.
mkdir "$tmp/manual"
zcat "$usr/share/man/man1/velisto.1.gz" | awk '/^\.EE$/ { on = 0 } on; /^\.EX$/ { on = 1 }' |
  sed -e 's/\\-/-/g' -e "s#/usr/share/#$usr/share/#g" >"$tmp/examples.sh"
grep -q -- '--export-pdf' "$tmp/examples.sh" || fail "no examples: $(cat "$tmp/examples.sh")"
(cd "$tmp/manual" && PATH="$usr/bin:$PATH" sh -ex "$tmp/examples.sh") >"$tmp/examples.log" 2>&1 \
  || { cat "$tmp/examples.log"; fail "an example of the manual"; }
for f in moby.qrp moby_from_100.qrp moby.ics moby.pdf moby.svg; do
  [ -s "$tmp/manual/$f" ] || { cat "$tmp/examples.log"; fail "the manual's examples wrote no $f"; }
done
grep -q 'I plan to start reading Moby Dick' "$tmp/examples.log" || fail "no plan printed"
grep -q "$(printf '^2003-02-04\t')" "$tmp/examples.log" || fail "no progress printed"
grep -q '^Moby Dick: pages 39-47 (9 pages), 2 pages ahead$' "$tmp/examples.log" || fail "no today's reading printed"
# And the README's, after its install.
mkdir "$tmp/readme"
sed -n '/^## Install/,/^## /s/^    \$ //p' "$here/../../README.md" |
  sed "s#/usr/share/#$usr/share/#g" >"$tmp/readme.sh"
grep -q -- '--plan' "$tmp/readme.sh" || fail "no examples in the README's Install"
(cd "$tmp/readme" && PATH="$usr/bin:$PATH" sh -ex "$tmp/readme.sh") >"$tmp/readme.log" 2>&1 \
  || { cat "$tmp/readme.log"; fail "an example of the README's Install"; }
grep -q 'I plan to start reading Moby Dick' "$tmp/readme.log" || fail "README: no plan printed"

# The service's command as systemd runs it ("$$" a dollar sign, %h the home
# folder; a lone "$" would be systemd's to expand), for a user with reading
# today and for one with none: notify-send is called only for the first.
exec_start=$(sed -n 's/^ExecStart=//p' "$units/velisto-today.service")
[ -z "$(printf '%s' "$exec_start" | sed 's/\$\$//g' | tr -cd '$')" ] || fail "a lone \$ in ExecStart: $exec_start"
mkdir -p "$tmp/fake-bin"
cat >"$tmp/fake-bin/notify-send" <<'FAKE'
#!/bin/sh
printf '%s\n' "$@" >>"$NOTIFIED"
FAKE
chmod +x "$tmp/fake-bin/notify-send"
# Serial days as plan files hold them: from 10 January 1900, plus 0.5.
serial=$(( $(date -u -d "$(date +%F)" +%s) / 86400 + 25558 ))
for timer_case in reading none; do
  timer_home="$tmp/timer-$timer_case"
  books="$timer_home/.local/share/velisto/Data/Books"
  mkdir -p "$books"
  cp "$fixture" "$books/Moby Dick.qrp"
  if [ $timer_case = reading ]; then
    printf 'Timer Book\r\n1\r\n100\r\n%d.5\r\n%d.5\r\n' $((serial - 1)) $((serial + 8)) >"$books/Timer Book.qrp"
  fi
  command=$(printf '%s' "$exec_start" | sed -e 's/\$\$/$/g' -e "s#%h#$timer_home#g")
  status=0
  (cd / && env -u XDG_DATA_HOME HOME="$timer_home" NOTIFIED="$tmp/notified-$timer_case" \
     PATH="$usr/bin:$tmp/fake-bin:$PATH" bash -c "$command") >"$tmp/timer.log" 2>&1 || status=$?
  [ $status -eq 0 ] || { cat "$tmp/timer.log"; fail "the service ($timer_case) exited with $status"; }
  if [ $timer_case = reading ]; then
    [ "$(cat "$tmp/notified-reading" 2>/dev/null)" = "$(printf -- "--app-name=Velisto\n--icon=velisto\nToday's reading\nTimer Book: pages 12-21 (10 pages)")" ] \
      || fail "the service notified: $(cat "$tmp/notified-reading" 2>/dev/null)"
  else
    [ ! -e "$tmp/notified-none" ] || fail "notified with no reading: $(cat "$tmp/notified-none")"
  fi
done
cd "$tmp/elsewhere"
velisto="$usr/bin/velisto"
cp "$fixture" moby.qrp
# A file named like the page number must not be taken for a file.
: >100

"$velisto" --plan moby.qrp >plan.txt 2>&1 || { cat plan.txt; fail "--plan with a relative name"; }
grep -q 'I plan to start reading Moby Dick' plan.txt || fail "--plan printed: $(cat plan.txt)"
"$velisto" --export-csv moby.qrp table.csv || fail "--export-csv with relative names"
[ -s table.csv ] || fail "the CSV is not in the folder the command was given in"
"$velisto" --today 2003-02-10 --replan moby.qrp 100 later.qrp || fail "--replan with relative names"
[ "$(head -n 2 later.qrp | tail -n 1 | tr -d '\r')" = 100 ] || fail "re-planned plan: $(cat -v later.qrp)"
# The arguments reach the program as they are, whatever files share their
# names; file operands are taken from this folder, a leading "-" too.
: >a4
: >60
"$velisto" --export-pdf moby.qrp paper.pdf --paper a4 || fail "--paper a4 with a file named a4"
[ -s paper.pdf ] || fail "no paper.pdf here"
"$velisto" --today 2003-02-04 --log moby.qrp 60 || fail "--log PAGE with a file named like the page"
"$velisto" --progress moby.qrp >progress.txt || fail "--progress after --log"
grep -q "$(printf '^2003-02-04\t[0-9]*\t60$')" progress.txt || fail "--progress printed: $(cat progress.txt)"
cp moby.qrp ./-odd.qrp
"$velisto" --plan -odd.qrp >odd.txt 2>&1 || fail "--plan of a plan named -odd.qrp: $(cat odd.txt)"

home="$XDG_DATA_HOME/velisto"
[ -d "$home/run" ] && [ ! -L "$home/run" ] || fail "no working folder"
[ -d "$home/Data/Books" ] && [ ! -L "$home/Data/Books" ] || fail "Books is not the user's own folder"
[ -L "$home/Data/icons" ] || fail "icons is not a link"
[ -L "$home/data" ] && [ -L "$home/Data/help" ] || fail "no lower-case links"

# The window: type a title, File > Save (Alt+S).
"$velisto" >"$tmp/stdout.txt" 2>"$tmp/stderr.txt" &
pid=$!
wait_until 10 grep -q 'OnInit 99' "$home/run/DEBUG.txt"
window=$(wait_for_window)
[ -n "$window" ] || { cat "$tmp/stderr.txt"; fail "no window"; }
# The title field, near the top left of the Book page; without a window
# manager the keyboard follows the pointer.
pointer_on "$window" 200 62
xdotool click 1
xdotool type --delay 20 'Installed Book'
xdotool key --clearmodifiers alt+s
plan="$home/Data/Books/Installed Book.qrp"
wait_until 10 test -f "$plan"
[ -f "$plan" ] && [ ! -L "$plan" ] || { ls -la "$home/Data/Books"; fail "no saved plan in the user's Books"; }
[ "$(head -n 1 "$plan" | tr -d '\r')" = 'Installed Book' ] || fail "saved plan: $(cat -v "$plan")"
# The help viewer's cache of the book is the user's, not the installation's.
[ -f "$home/Data/Help/QRNS0101.hhp.cached" ] && [ ! -L "$home/Data/Help/QRNS0101.hhp.cached" ] \
  || fail "no help cache in the user's Help folder"

# Dismiss the "saved" message, then Alt+X.
dialog=""
message_shown() {
  dialog=$(dialogs "$pid" "$window" | head -n 1)
  [ -n "$dialog" ]
}
wait_until 5 message_shown || fail "no message after saving"
pointer_on "$dialog" 10 10
xdotool key --clearmodifiers Return
wait_until 5 only_window "$pid" "$window" || fail "the message stays"
ended=0
end_with_alt_x "$pid" "$window" || ended=1
pid=""
[ $ended -eq 0 ] || { cat "$tmp/stderr.txt"; fail "not ended by Alt+X"; }

# The window's lone file argument, a relative name, is opened from this
# folder, not from the working folder the launcher moved to.
"$velisto" moby.qrp >"$tmp/stdout.txt" 2>"$tmp/stderr.txt" &
pid=$!
opened=""
open_traced() {
  opened=$(grep -o 'C01_OnOpen opened\|C01_OnOpen not read.*' "$home/run/DEBUG.txt" 2>/dev/null | tail -n 1)
  [ -n "$opened" ]
}
wait_until 10 open_traced
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
pid=""
[ "$opened" = "C01_OnOpen opened" ] || { cat "$tmp/stderr.txt"; fail "the window did not open moby.qrp: $opened"; }

# Another user gets plans of their own.
XDG_DATA_HOME="$tmp/other" "$velisto" --help >/dev/null 2>&1 || fail "--help as another user"
[ -d "$tmp/other/velisto/Data/Books" ] || fail "no Books for another user"
[ -z "$(ls -A "$tmp/other/velisto/Data/Books")" ] || fail "another user sees plans"

# Without a usable home folder: the window is refused with the reason, a
# command needs no folder of the user's and works (in the folder it was
# started in), and nothing is made in the current folder.
: >"$tmp/not-a-folder"
while IFS='|' read -r case_name home_setting; do
  mkdir "$tmp/case" && cd "$tmp/case" || fail "no $tmp/case"
  cp "$fixture" moby.qrp
  run() {
    if [ "$home_setting" = unset ]; then
      env -u HOME -u XDG_DATA_HOME timeout 20 "$velisto" "$@"
    else
      env -u XDG_DATA_HOME HOME="$home_setting" timeout 20 "$velisto" "$@"
    fi
  }
  run --help >help.txt 2>&1 || fail "$case_name: --help: $(cat help.txt)"
  grep -q 'usage: velisto' help.txt || fail "$case_name: --help printed $(cat help.txt)"
  run --plan moby.qrp >plan.txt 2>&1 || fail "$case_name: --plan: $(cat plan.txt)"
  grep -q 'I plan to start reading Moby Dick' plan.txt || fail "$case_name: --plan printed $(cat plan.txt)"
  run --export-csv moby.qrp table.csv && [ -s table.csv ] || fail "$case_name: --export-csv"
  run --export-pdf moby.qrp report.pdf && [ -s report.pdf ] || fail "$case_name: --export-pdf"
  status=0
  run >window.txt 2>&1 || status=$?
  [ $status -eq 78 ] && grep -q 'HOME\|can not make' window.txt \
    || fail "$case_name: the window without a home: status $status, $(cat window.txt)"
  [ "$(ls -A | LC_ALL=C sort | tr '\n' ' ')" = "help.txt moby.qrp plan.txt report.pdf table.csv window.txt " ] \
    || fail "$case_name: made in the current folder: $(ls -A)"
  cd "$tmp/elsewhere" && rm -rf "$tmp/case"
done <<CASES
HOME unset|unset
a relative HOME|relative-home
HOME a file|$tmp/not-a-folder
CASES
# A relative XDG_DATA_HOME is ignored for HOME.
(cd "$tmp/elsewhere" && HOME="$tmp/home" XDG_DATA_HOME=relative "$velisto" --help >/dev/null) \
  || fail "--help with a relative XDG_DATA_HOME"
[ ! -e "$tmp/elsewhere/relative" ] || fail "a relative XDG_DATA_HOME was used"

# A layout an older version left: links into the installation where the
# user's own folders belong, real folders where links belong. Repaired, and
# never written through.
stale="$tmp/stale/velisto"
mkdir -p "$stale/Data/icons" "$stale/data"
: >"$stale/Data/icons/Book.bmp"
ln -s "$usr/share/velisto" "$stale/run"
ln -s "$usr/share/velisto/Help" "$stale/Data/Help"
ln -s "$usr/share/velisto/icons" "$stale/Data/Books"
(cd "$tmp/elsewhere" && XDG_DATA_HOME="$tmp/stale" "$velisto" --help >/dev/null) \
  || fail "--help with a stale layout"
for d in run Data/Books Data/Help; do
  [ -d "$stale/$d" ] && [ ! -L "$stale/$d" ] || fail "stale $d not repaired"
done
[ -L "$stale/Data/icons" ] && [ -f "$stale/Data/icons.old/Book.bmp" ] || fail "stale icons not repaired"
[ -L "$stale/data" ] || fail "stale data not repaired"
[ -L "$stale/Data/Help/QRNS0101.hhp" ] || fail "no help pages in the repaired layout"

snapshot >"$tmp/after.txt"
diff "$tmp/before.txt" "$tmp/after.txt" || fail "the installation changed"

# Installed in the user's own ~/.local: the user's folder is beside the
# installation's, and plans an older version kept inside it move out.
local_home="$tmp/local-home"
local_data="$local_home/.local/share/velisto"
cmake --install "$build" --prefix "$local_home/.local" ${config:+--config "$config"} \
  >"$tmp/install-local.log" 2>&1 || { cat "$tmp/install-local.log"; fail "cmake --install --prefix ~/.local"; }
mkdir -p "$local_data/Data/Books" "$local_data/run"
cp "$fixture" "$local_data/Data/Books/Mine.qrp"
(cd "$tmp/elsewhere" && env -u XDG_DATA_HOME HOME="$local_home" "$local_home/.local/bin/velisto" --help >/dev/null) \
  || fail "--help installed in ~/.local"
user_folder="$local_home/.local/share/velisto-user"
[ -f "$user_folder/Data/Books/Mine.qrp" ] || fail "the older plans did not move out of the installation"
[ -d "$user_folder/run" ] && [ -L "$user_folder/Data/icons" ] || fail "no user folder beside a ~/.local installation"
for name in run Data data; do
  [ ! -e "$local_data/$name" ] || fail "$name left in the ~/.local installation"
done
local_snapshot() { (cd "$local_home/.local" && find . -path ./share/velisto-user -prune -o -printf '%p %y %s\n' | LC_ALL=C sort); }
local_snapshot >"$tmp/local-before.txt"
(cd "$tmp/elsewhere" && env -u XDG_DATA_HOME HOME="$local_home" "$local_home/.local/bin/velisto" --plan moby.qrp >/dev/null) \
  || fail "--plan installed in ~/.local"
local_snapshot >"$tmp/local-after.txt"
diff "$tmp/local-before.txt" "$tmp/local-after.txt" || fail "the ~/.local installation changed"
echo "ok"
