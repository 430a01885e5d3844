#!/usr/bin/env bash
# irisfan-prism from the command line: the same seed gives the same bytes on
# any number of threads, the JSON has the table's keys and figures, and bad
# input is refused with a message naming the option and the value, a
# non-zero exit and no output file.
set -uo pipefail
prism="$1"
no_exports="$2"  # a module that loads but lacks the library's exports
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

# --- Determinism: 1 and 4 threads, the same seed.
run() { "$prism" --photons 300000 --size 320x180 --quiet "$@"; }
run --seed 5 --threads 1 --out "$work/one.png" --json "$work/one.json" || fail "run on 1 thread"
run --seed 5 --threads 4 --out "$work/four.png" --json "$work/four.json" || fail "run on 4 threads"
run --seed 6 --threads 4 --out "$work/other.png" || fail "run with another seed"
cmp -s "$work/one.png" "$work/four.png" || fail "PNG differs between 1 and 4 threads"
cmp -s "$work/one.json" "$work/four.json" || fail "JSON differs between 1 and 4 threads"
cmp -s "$work/one.png" "$work/other.png" && fail "another seed gave the same PNG"
[ "$(head -c 8 "$work/one.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
  fail "not a PNG file"
ls "$work" | grep -q partial && fail "temporary files left behind"

# --- The JSON: keys, the parameters by name, and figures that must agree.
json="$work/one.json"
jq -e '
  .photons == 300000 and .seed == 5 and .apex_deg == 60 and
  (.incidence_deg > 49.5 and .incidence_deg < 49.6) and
  .params == {"ior_red": 1.51300001, "ior_magenta": 1.53100002,
              "boost_yellow": 0, "boost_cyan": 0, "boost_magenta": 0} and
  (.bands | length) == 10 and
  ([.bands[].photons] | add) == .photons and .lost_tir == 0 and
  .energy_in == [300000, 300000, 300000] and (.energy_out | length) == 3 and
  ([.bands[] | .t_lo, .t_hi] == [range(0; 10) | (. / 10), ((. + 1) / 10)]) and
  ([.bands[] | .deviation_deg] | . == sort) and
  ([.bands[] | .predicted_deg] | . == sort) and
  (.bands[0].entry_index > 1.513 and .bands[9].entry_index < 1.531) and
  all(.bands[]; (.exit_index - .entry_index | fabs) <= 0.0343 * 0.018)
' "$json" >/dev/null || fail "JSON content: $(cat "$json")"

# A steeper beam meets total internal reflection at the second face: every
# photon is lost to it, and the table says so.
"$prism" --photons 20000 --incidence 20 --size 320x180 --out "$work/tir.png" \
  --json "$work/tir.json" >"$work/tir.txt" || fail "run with incidence 20"
jq -e '.lost_tir == 20000 and all(.bands[]; .photons == 0 and .deviation_deg == null)' \
  "$work/tir.json" >/dev/null || fail "TIR JSON: $(cat "$work/tir.json")"
grep -q 'lost to total internal reflection: 20000' "$work/tir.txt" || fail "TIR table"

# Parameters given by name reach the shader: the bands' indices follow them.
"$prism" --photons 20000 --size 320x180 --quiet --ior-red 1.6 --ior-magenta=1.65 \
  --boost-cyan 2 --sampling random --out "$work/given.png" --json "$work/given.json" ||
  fail "run with given parameters"
jq -e '.params == {"ior_red": 1.60000002, "ior_magenta": 1.64999998,
                   "boost_yellow": 0, "boost_cyan": 2, "boost_magenta": 0} and
  (.bands[0].entry_index > 1.6 and .bands[0].entry_index < 1.605) and
  (.bands[9].entry_index > 1.645 and .bands[9].entry_index < 1.65)' \
  "$work/given.json" >/dev/null || fail "given parameters: $(cat "$work/given.json")"

# A named glass gives the parameters (at K = 0.65 the boosts are exactly
# 2.5, 0 and 4.5); a parameter given by name still wins over it.
"$prism" --photons 20000 --size 320x180 --quiet --glass dense-flint --white 0.65 \
  --ior-red 1.7 --out "$work/glass.png" --json "$work/glass.json" || fail "run with --glass"
jq -e '.params.ior_red == 1.70000005 and .params.ior_magenta > 1.84 and
  .params.boost_yellow == 2.5 and .params.boost_cyan == 0 and .params.boost_magenta == 4.5' \
  "$work/glass.json" >/dev/null || fail "--glass parameters: $(cat "$work/glass.json")"

# --- Bad input. Each case: arguments, then a part of the expected message.
bad="$work/bad"
mkdir "$bad"
expect_refusal() {
  local message="$1"
  shift
  local err
  err=$("$prism" --photons 1000 --out "$bad/out.png" "$@" 2>&1 >/dev/null)
  local code=$?
  [ $code -ne 0 ] || fail "$*: exit status 0"
  grep -qF -- "$message" <<<"$err" || fail "$*: said '$err', expected '$message'"
  [ -z "$(ls -A "$bad")" ] && return
  fail "$*: left $(ls -A "$bad")"
  rm -f "$bad"/* "$bad"/.[!.]*
}
expect_refusal '--photons "abc": not a whole number' --photons abc
expect_refusal '--photons "2.5": not a whole number' --photons 2.5
expect_refusal '--photons "0": out of range' --photons 0
expect_refusal '--threads "0": out of range' --threads 0
expect_refusal '--seed "-1": not a whole number' --seed -1
expect_refusal '--apex "200": out of range' --apex 200
expect_refusal '--apex "nan": not a number' --apex nan
expect_refusal '--incidence "sideways": neither a number nor min' --incidence sideways
expect_refusal '--incidence "90": out of range' --incidence 90
expect_refusal '--incidence "min": no ray has minimum deviation' --apex 120
expect_refusal '--ior-red "x1.5": not a number' --ior-red x1.5
expect_refusal '--ior-magenta "0.5": out of range' --ior-magenta 0.5
expect_refusal '--boost-cyan "1e9": out of range' --boost-cyan 1e9
expect_refusal '--size "100": not of the form WxH' --size 100
expect_refusal '--size "8x8": not of the form WxH' --size 8x8
expect_refusal '--sampling "even": must be stratified or random' --sampling even
expect_refusal '--glass "crwn": unknown glass "crwn"; nearest: crown' --glass crwn
expect_refusal '--glass "crown": white K 0.3 is below 0.35' --glass crown --white 0.3
expect_refusal '--white "abc": not a number' --glass crown --white abc
expect_refusal '--white needs --glass' --white 1
expect_refusal 'unknown option --colour' --colour red
expect_refusal 'unexpected argument "prism.png"' prism.png
expect_refusal '--photons needs a value' --photons
expect_refusal '--quiet takes no value' --quiet=yes
expect_refusal "--library: cannot load $work/missing.so" --library "$work/missing.so"
expect_refusal 'has no export "irisfan"' --library "$no_exports"
expect_refusal "--out \"$bad/none/x.png\": cannot write" --out "$bad/none/x.png"
# The picture could be written, the table cannot: neither appears.
expect_refusal "--json \"$bad/none/x.json\": cannot write" --json "$bad/none/x.json"

[ $status -eq 0 ] && echo "irisfan-prism: same bytes on 1 and 4 threads, JSON as expected, bad input refused"
exit $status
