#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# A pass of more photons than the process can hold is refused at once, in
# the program's own message with exit status 1, the old outputs kept and no
# temporary file left beside them (programs_tests checks the same on Linux,
# with runs that run out of memory on the way).
#
#   check_run_fits.sh CAUSTICS [RUNNER...]
set -uo pipefail
caustics=$(realpath "$1")
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

printf 'old picture' >"$work/out.png"
printf 'old JSON' >"$work/out.json"
(cd "$work" && "$@" "$caustics" --photons 100000000 --quiet --out out.png --json out.json \
  >stdout 2>stderr)
code=$?
[ $code -eq 1 ] || fail "exit $code, not 1"
message="irisfan-caustics: --photons 100000000: a pass of that many photons needs 3200 MB"
grep -qF "$message" "$work/stderr" || fail "it said: $(tr -d '\r' <"$work/stderr")"
[ "$(cat "$work/out.png")" = "old picture" ] || fail "the old picture was not kept"
[ "$(cat "$work/out.json")" = "old JSON" ] || fail "the old JSON was not kept"
left=$(cd "$work" && ls -A | grep -vxE 'out\.png|out\.json|stdout|stderr')
[ -z "$left" ] || fail "left $left"
[ $status -eq 0 ] && echo "a pass too large to hold is refused at once, and nothing is left"
exit $status
