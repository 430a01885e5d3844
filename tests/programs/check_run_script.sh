#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# scripts/run keeps standard output for the program it runs, the build's log
# going to standard error, and runs it in the caller's folder. The script is
# run from a copy of the tree's scripts/run, beside a scripts/build that
# prints a log to both streams as a build does and a build folder that holds
# this build's programs, so that no release build is made here.
set -uo pipefail
source_dir="$1"
programs_dir="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

tree="$work/tree"
mkdir -p "$tree/scripts" "$tree/build/linux-i386-release" "$work/caller"
cp "$source_dir/scripts/run" "$tree/scripts/run"
cat >"$tree/scripts/build" <<'BUILD'
echo "[100%] Built target $1"
echo "-- configuring $1" >&2
BUILD
# Whichever program the script runs; each finds its library and scenes from
# where the link leads.
for program in "$programs_dir"/irisfan-*; do
  [ -x "$program" ] && ln -s "$program" "$tree/build/linux-i386-release/"
done

cd "$work/caller" || exit 1
bash "$tree/scripts/run" --photons 2000 --size 32x32 --quiet --json - --out x.png \
  >"$work/out" 2>"$work/err" || fail "scripts/run --json - --out x.png: $(cat "$work/err")"
jq -e 'type == "object"' "$work/out" >/dev/null ||
  fail "standard output is not the JSON alone: $(head -c 300 "$work/out")"
grep -q "Built target linux-i386-release" "$work/err" ||
  fail "the build's log is not on standard error: $(cat "$work/err")"
[ "$(head -c 8 x.png | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
  fail "--out x.png was not written in the caller's folder"
[ ! -e "$tree/x.png" ] || fail "--out x.png was written in the tree's folder"

# The picture on standard output is a whole PNG, nothing before it.
bash "$tree/scripts/run" --photons 2000 --size 32x32 --quiet --out - >"$work/png" 2>/dev/null ||
  fail "scripts/run --out -"
[ "$(head -c 8 "$work/png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
  fail "--out - does not start with the PNG signature: $(head -c 60 "$work/png")"
exit $status
