#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# irisfan-prism run from the command line: the JSON has the table's keys and
# figures, the parameters given reach the shader, and a run leaves its two
# files and nothing else. Its refusals are tested in irisfan_prism_test.cpp,
# the same bytes on any number of threads in tests/prism/run_test.cpp.
set -uo pipefail
prism="$1"
library="$2"  # the built library
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

run() { "$prism" --photons 300000 --size 320x180 --quiet "$@"; }
run --seed 5 --threads 1 --out "$work/one.png" --json "$work/one.json" || fail "run on 1 thread"
[ "$(head -c 8 "$work/one.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
  fail "not a PNG file"
[ "$(ls -A "$work")" = "$(printf 'one.json\none.png')" ] ||
  fail "files other than the two outputs left behind: $(ls -A "$work")"

# --- The JSON: keys, the parameters by name, and figures that must agree.
json="$work/one.json"
jq -e '
  .photons == 300000 and .seed == 5 and .apex_deg == 60 and
  (.incidence_deg > 49.5 and .incidence_deg < 49.6) and
  .params == {"ior_red": 1.513, "ior_magenta": 1.531,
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

# --- Every photon in exactly one outcome, in the table and in the JSON, over
# scenes that reach the ways a photon can end, the grazing ones included.
# Each case: the scene's arguments | what it must show besides (jq).
while IFS='|' read -r arguments expected; do
  # shellcheck disable=SC2086  # the arguments are words
  "$prism" --photons 20000 --size 64x64 $arguments --out "$work/scene.png" \
    --json "$work/scene.json" >"$work/scene.txt" || { fail "scene $arguments"; continue; }
  jq -e '
    (.outcomes | add) == .photons and
    .landed == .outcomes.landed and .lost_tir == .outcomes.lost_tir and
    .missed_glass == .outcomes.missed_glass and
    ([.bands[].photons] | add) == .outcomes.landed + .outcomes.missed_screen and
    all(.bands[]; if .photons == 0 then .deviation_deg == null and .predicted_deg == null
                  else (.deviation_deg | type) == "number" and
                       ((.predicted_deg | type) == "number" or .predicted_deg == "no exit")
                  end) and
    ('"$expected"')' "$work/scene.json" >/dev/null ||
    fail "scene $arguments: $(jq -c '.outcomes, [.bands[].predicted_deg]' "$work/scene.json")"
  table=$(sed -n '/^photons by outcome, each in one:$/,$p' "$work/scene.txt" |
    sed -n 's/^  [^:]*: \([0-9]*\)$/\1/p' | paste -sd,)
  [ "[$table]" = "$(jq -c '[.outcomes[]]' "$work/scene.json")" ] ||
    fail "scene $arguments: the table's outcomes [$table] are not the JSON's"
  [ "$(grep -c 'no exit  ' "$work/scene.txt")" = \
    "$(jq '[.bands[] | select(.predicted_deg == "no exit")] | length' "$work/scene.json")" ] ||
    fail "scene $arguments: the table and the JSON differ on \"no exit\""
done <<'SCENES'
|.outcomes.landed == .photons
--incidence 89.9|.outcomes.missed_glass > 0 and .outcomes.missed_screen > 0 and .outcomes.lost_tir > 0 and .outcomes.landed > 0
--incidence -30|.outcomes.lost_tir > 0 and .outcomes.landed > 0 and any(.bands[]; .predicted_deg == "no exit")
--apex 120 --incidence 0|.outcomes.landed == .photons and all(.bands[]; .predicted_deg == "no exit")
--incidence 20|.outcomes.lost_tir == .photons
--apex 20 --incidence 10 --ior-red 4 --ior-magenta 4|.outcomes.stopped_in_glass == .photons
SCENES

# Parameters given by name reach the shader: the bands' indices follow them.
"$prism" --photons 20000 --size 320x180 --quiet --ior-red 1.6 --ior-magenta=1.65 \
  --boost-cyan 2 --sampling random --out "$work/given.png" --json "$work/given.json" ||
  fail "run with given parameters"
jq -e '.params == {"ior_red": 1.6, "ior_magenta": 1.65,
                   "boost_yellow": 0, "boost_cyan": 2, "boost_magenta": 0} and
  (.bands[0].entry_index > 1.6 and .bands[0].entry_index < 1.605) and
  (.bands[9].entry_index > 1.645 and .bands[9].entry_index < 1.65)' \
  "$work/given.json" >/dev/null || fail "given parameters: $(cat "$work/given.json")"

# A named glass gives the parameters (at K = 0.65 the boosts are exactly
# 2.5, 0 and 4.5); that one given by name wins over it is tested in
# irisfan_prism_options_test.cpp.
"$prism" --photons 20000 --size 320x180 --quiet --glass dense-flint --white=0.65 \
  --out "$work/glass.png" --json "$work/glass.json" || fail "run with --glass"
jq -e '(.params.ior_red > 1.779 and .params.ior_red < 1.780) and
  (.params.ior_magenta > 1.820 and .params.ior_magenta < 1.821) and
  .params.boost_yellow == 2.5 and .params.boost_cyan == 0 and .params.boost_magenta == 4.5' \
  "$work/glass.json" >/dev/null || fail "--glass parameters: $(cat "$work/glass.json")"
# By wavelengths, the indices at 700 and 400 nm.
"$prism" --photons 2000 --size 320x180 --quiet --glass dense-flint --indices wavelengths \
  --out "$work/glass.png" --json "$work/glass.json" || fail "run with --indices wavelengths"
jq -e '(.params.ior_red > 1.771 and .params.ior_red < 1.772) and .params.ior_magenta > 1.84' \
  "$work/glass.json" >/dev/null || fail "--indices wavelengths: $(cat "$work/glass.json")"

# The reference beam beside the white one: today's keys as they were, and the
# comparison, magenta with no wavelength; each beam lands white (to 1 %).
"$prism" --photons 20000 --size 320x240 --quiet --glass crown --reference \
  --out "$work/reference.png" --json "$work/reference.json" || fail "run with --reference"
jq -e '(keys - ["reference"]) == (input | keys) and
  .reference.glass == "crown" and (.reference.hues | map(.name)) ==
    ["red", "yellow", "green", "cyan", "blue", "magenta"] and
  (.reference.hues[:5] | all(.wavelength_nm > 400 and .reference_deg > 30 and
    (.error_arcmin | type) == "number" and .irisfan_deg > 30)) and
  (.reference.hues[5] | .wavelength_nm == null and .reference_deg == null and
    .error_arcmin == null) and
  (.reference.mean_colour.irisfan + .reference.mean_colour.reference |
    all(. > 0.99 and . < 1.01)) and
  .reference.fan_width_deg.irisfan > 0 and .reference.fan_width_deg.reference > 0' \
  "$work/reference.json" "$work/glass.json" >/dev/null ||
  fail "--reference: $(cat "$work/reference.json")"

# One of a thing is singular in the table.
"$prism" --photons 1 --threads 1 --size 16x16 --out "$work/one.png" >"$work/one.txt" ||
  fail "a run of one photon"
grep -q '^1 photon, seed 1,' "$work/one.txt" &&
  grep -q '^wrote .* (16x16, 1 photon path drawn) in .* s on 1 thread$' "$work/one.txt" ||
  fail "one photon, path or thread: $(cat "$work/one.txt")"

# --library is a file path: a bare name is the file in the current folder,
# never one of the system's library path; a copy cut short gets a message,
# not a fault.
lib="$work/lib"
mkdir "$lib"
cp "$library" "$lib/irisfan.so"
head -c 1000 "$library" >"$lib/cut.so"
in_lib() { (cd "$lib" && "$prism" --photons 1000 --size 16x16 --out "$work/lib.png" "$@"); }
in_lib --library irisfan.so >"$work/lib.txt" &&
  grep -q '^irisfan-prism: irisfan.so, version' "$work/lib.txt" ||
  fail "--library with a bare name in its folder"
for refused in \
  'cut.so|--library: cannot load cut.so: not a whole 32-bit i386 shared library: segment 0 ends at byte' \
  'libm.so.6|--library: cannot load libm.so.6: No such file or directory'; do
  err=$(in_lib --library "${refused%%|*}" 2>&1)
  code=$?
  [ $code -eq 1 ] && grep -qF -- "${refused#*|}" <<<"$err" ||
    fail "--library ${refused%%|*}: status $code, said '$err'"
done

[ $status -eq 0 ] && echo "irisfan-prism: JSON as expected, the parameters given reach the shader"
exit $status
