#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Runs the Linux and the Windows irisfan-caustics with the same arguments,
# each in a folder of its own with its own default library and built-in
# scenes, and fails unless both write the same picture (PNG, and EXR once),
# byte for byte, and the same JSON and summary but for the files' paths and
# the times.
#
#   compare_caustics_output.sh LINUX_CAUSTICS WINDOWS_CAUSTICS [RUNNER...]
#
# RUNNER (for example wine with its environment) runs WINDOWS_CAUSTICS.
set -euo pipefail
for file in "$1" "$2"; do
  [ -e "$file" ] || { echo "FAIL: $file is missing (is that build done?)" >&2; exit 1; }
done
linux_program=$(realpath "$1") windows_program=$(realpath "$2")
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The default scene; several passes of a catalogue glass on another seed;
# the spectral reference beside it; the other scenes.
runs=(
  "--photons 50000 --size 160x90 --threads 2"
  "--glass dense-flint --passes 3 --seed 7 --photons 20000 --size 120x68 --threads 3"
  "--reference --photons 20000 --size 96x54 --threads 2"
  "brilliant --photons 20000 --size 96x54 --threads 4"
  "sphere --photons 20000 --size 96x54 --threads 2"
  "dispersion-test --photons 20000 --size 96x54 --threads 3"
)

# What may differ: the paths of the library and the scene, and the times.
summary() {
  tr -d '\r' <"$1" | sed -E -e '1s/^irisfan-caustics: .*, version /irisfan-caustics: LIBRARY, version /' \
    -e 's/^scene [^ ]*: /scene FILE: /' -e '/^time:/d'
}
json() {
  tr -d '\r' <"$1" | sed -E -e '/^  "file": /d' -e 's/"seconds": \{.*\}/"seconds": {}/'
}

status=0
for run in "${runs[@]}"; do
  read -r -a args <<<"$run"
  mkdir -p "$work/linux" "$work/windows"
  (cd "$work/linux" && "$linux_program" "${args[@]}" --out c.png --json c.json >stdout)
  (cd "$work/windows" && "$@" "$windows_program" "${args[@]}" --out c.png --json c.json >stdout)
  [ "$(head -c 4 "$work/linux/c.png" | od -An -tx1 | tr -d ' \n')" = 89504e47 ] ||
    { echo "FAIL: [$run]: no picture" >&2; exit 1; }
  cmp -s "$work/linux/c.png" "$work/windows/c.png" ||
    { echo "FAIL: [$run]: the two programs drew different pictures" >&2; status=1; }
  diff <(json "$work/linux/c.json") <(json "$work/windows/c.json") >"$work/diff" ||
    { echo "FAIL: [$run]: the two programs wrote different JSON:" >&2; head -20 "$work/diff" >&2; status=1; }
  diff <(summary "$work/linux/stdout") <(summary "$work/windows/stdout") >"$work/diff" ||
    { echo "FAIL: [$run]: the two programs printed different summaries:" >&2; head -20 "$work/diff" >&2; status=1; }
  rm -rf "$work/linux" "$work/windows"
done
# And the same EXR, the reference beside the render.
mkdir -p "$work/linux" "$work/windows"
exr_args=(--reference --photons 20000 --size 96x54 --threads 2 --quiet --out c.exr)
(cd "$work/linux" && "$linux_program" "${exr_args[@]}")
(cd "$work/windows" && "$@" "$windows_program" "${exr_args[@]}")
[ -s "$work/linux/c.exr" ] || { echo "FAIL: [${exr_args[*]}]: no picture" >&2; exit 1; }
cmp -s "$work/linux/c.exr" "$work/windows/c.exr" ||
  { echo "FAIL: [${exr_args[*]}]: the two programs wrote different EXR files" >&2; status=1; }

[ $status -eq 0 ] && echo "irisfan-caustics on Linux and on Windows: the same picture, JSON and summary in ${#runs[@]} runs, and the same EXR"
exit $status
