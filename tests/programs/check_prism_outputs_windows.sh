#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# irisfan-prism.exe's outputs under wine: a run cut short by Ctrl+C (SIGINT
# to wine), or whose write fails part way, leaves the old file as it was and
# no temporary file; and a path that starts with a slash is a value.
# The cases that Linux and Windows share are in compare_prism_output.sh.
#
#   check_prism_outputs_windows.sh WINDOWS_PRISM [RUNNER...]
set -uo pipefail
prism=$(realpath "$1")
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

# Waits up to 20 s for the run's temporary file to appear in folder $1.
await_temporary() {
  for _ in $(seq 200); do
    [ -n "$(find "$1" -name '.irisfan-*')" ] && return 0
    sleep 0.1
  done
  return 1
}

# Interrupted: the console's Ctrl+C, as wine delivers SIGINT.
d="$work/interrupted"
mkdir "$d"
echo old >"$d/keep.png"
set -m # a background run gets the signals a foreground run would
(cd "$d" && exec "$@" "$prism" --photons 1000000000 --threads 1 --quiet --out keep.png) &
pid=$!
await_temporary "$d" || fail "interrupted: no temporary file"
kill -s INT $pid
wait $pid
[ "$(cat "$d/keep.png")" = old ] || fail "interrupted: the old file was not kept"
[ "$(ls -A "$d")" = keep.png ] || fail "interrupted: left $(ls -A "$d")"

# A write that fails part way: the file size limit, set once the run has made
# its temporary file, cuts the picture's write short (with SIGXFSZ ignored,
# the write fails instead of ending the program).
d="$work/failed"
mkdir "$d"
echo old >"$d/keep.png"
(trap '' XFSZ && cd "$d" && exec "$@" "$prism" --photons 3000000 --threads 1 --quiet \
  --out keep.png 2>"$work/failed.err") &
pid=$!
await_temporary "$d" || fail "failed write: no temporary file"
prlimit --pid $pid --fsize=20000
wait $pid
code=$?
[ $code -eq 1 ] && grep -qF 'irisfan-prism: --out "keep.png": cannot write: ' "$work/failed.err" ||
  fail "failed write: status $code, said '$(cat "$work/failed.err")'"
[ "$(cat "$d/keep.png")" = old ] || fail "failed write: the old file was not kept"
[ "$(ls -A "$d")" = keep.png ] || fail "failed write: left $(ls -A "$d")"

# A device overwrites nothing: both outputs may go to NUL.
(cd "$work" && "$@" "$prism" --photons 1000 --size 16x16 --quiet --out NUL --json NUL) ||
  fail "--out NUL --json NUL: refused"

# A path that starts with a slash is a value, as on Linux: Windows-style
# options (/h, /photons 10) are not options here.
d="$work/slash"
mkdir "$d"
(cd "$d" && "$@" "$prism" --photons 1000 --size 16x16 --quiet --out "$d/x.png") ||
  fail "--out $d/x.png: refused"
[ -s "$d/x.png" ] || fail "--out $d/x.png: not written"
for word in /h /photons; do
  err=$(cd "$d" && "$@" "$prism" "$word" 10 2>&1 >/dev/null | tr -d '\r')
  [ "$err" = "irisfan-prism: unexpected argument \"$word\" (see --help)" ] ||
    fail "$word 10: said '$err'"
done

[ $status -eq 0 ] && echo "irisfan-prism.exe: an interrupted or failed write leaves the old file, and /x is a path"
exit $status
