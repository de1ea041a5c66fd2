#!/usr/bin/env bash
# scripts/run on a build made already: what it prints on standard output is
# the program's own, byte for byte, whether it builds first (the build's
# lines go to standard error) or finds nothing to build.
# Usage: run_script_test.sh BUILD_DIR
set -u
build=$(cd "$1" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
fixture="$root/tests/fixtures/plans/moby_dick.qrp"
tmp=$(mktemp -d /tmp/velisto-run-XXXXXX)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$build/app/velisto" --plan "$fixture" >"$tmp/expected" || fail "the program itself"
# Without its stamp the script checks the packages and runs the build.
rm -f "$build/.scripts-run-stamp"
VELISTO_RUN_BUILD="$build" "$root/scripts/run" --plan "$fixture" >"$tmp/built" 2>"$tmp/built.err" \
  || { cat "$tmp/built.err"; fail "scripts/run with a build"; }
cmp "$tmp/expected" "$tmp/built" || { diff "$tmp/expected" "$tmp/built" | head; fail "stdout after a build"; }
[ -f "$build/.scripts-run-stamp" ] || fail "no stamp after the build"
# With it, nothing is built and nothing else is said.
VELISTO_RUN_BUILD="$build" "$root/scripts/run" --plan "$fixture" >"$tmp/again" 2>"$tmp/again.err" \
  || { cat "$tmp/again.err"; fail "scripts/run built already"; }
cmp "$tmp/expected" "$tmp/again" || fail "stdout when built already"
[ ! -s "$tmp/again.err" ] || fail "built again: $(cat "$tmp/again.err")"
echo ok
