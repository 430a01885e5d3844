#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Runs the Linux and the Windows irisfan-prism with the same arguments, each in
# a folder of its own and with its own default library, and fails unless both
# write the same picture, the same JSON and the same table, byte for byte, over
# the outputs of an earlier run and with no temporary file left.
#
#   compare_prism_output.sh LINUX_PRISM WINDOWS_PRISM [RUNNER...]
#
# RUNNER (for example wine with its environment) runs WINDOWS_PRISM.
set -euo pipefail
for file in "$1" "$2"; do
  [ -e "$file" ] || { echo "FAIL: $file is missing (is that build done?)" >&2; exit 1; }
done
# Absolute, since each program runs in a folder of its own.
linux_prism=$(realpath "$1") windows_prism=$(realpath "$2")
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A short run; a glass with random draws; an incidence close to the exit
# face's critical angle, where the top band's prediction is nan (printed by
# each platform's own printf).
runs=(
  "--photons 20000 --size 320x180 --threads 2"
  "--glass dense-flint --sampling random --seed 7 --photons 50000 --threads 3"
  "--incidence 30.1 --photons 100000 --size 320x180 --threads 2"
)

# What may differ between the two: the library's path in the first line and
# the time taken in the last.
table() {
  tr -d '\r' <"$1" | sed -E -e '1s/^irisfan-prism: .*, version /irisfan-prism: LIBRARY, version /' \
    -e '$s/ in [0-9.]+ s on / in - s on /'
}

status=0
for run in "${runs[@]}"; do
  read -r -a args <<<"$run"
  mkdir -p "$work/linux" "$work/windows"
  # Outputs left by an earlier run, which each program must replace.
  for folder in "$work/linux" "$work/windows"; do
    echo stale >"$folder/prism.png"
    echo stale >"$folder/prism.json"
  done
  (cd "$work/linux" && "$linux_prism" "${args[@]}" --out prism.png --json prism.json >stdout)
  (cd "$work/windows" && "$@" "$windows_prism" "${args[@]}" --out prism.png --json prism.json >stdout)
  [ "$(wc -l <"$work/linux/stdout")" -gt 20 ] || { echo "FAIL: [$run]: no table" >&2; exit 1; }
  [ "$(head -c 4 "$work/linux/prism.png" | od -An -tx1 | tr -d ' \n')" = 89504e47 ] ||
    { echo "FAIL: [$run]: no picture" >&2; exit 1; }
  for file in prism.png prism.json; do
    if ! cmp -s "$work/linux/$file" "$work/windows/$file"; then
      echo "FAIL: [$run]: the two programs wrote different $file" >&2
      status=1
    fi
  done
  if ! diff <(table "$work/linux/stdout") <(table "$work/windows/stdout") >"$work/diff"; then
    echo "FAIL: [$run]: the two programs printed different tables:" >&2
    head -20 "$work/diff" >&2
    status=1
  fi
  if ls -A "$work/linux" "$work/windows" | grep -q '^\.irisfan-'; then
    echo "FAIL: [$run]: temporary files left behind" >&2
    status=1
  fi
  rm -rf "$work/linux" "$work/windows"
done
# The outputs that are not replaced: standard output ("-") gets the same
# picture as on Linux; the NUL device is written through, leaving no file; a
# file with another hard link is written in place, so both names hold it.
mkdir -p "$work/linux" "$work/windows"
short=(--photons 20000 --size 64x64 --quiet)
(cd "$work/linux" && "$linux_prism" "${short[@]}" --out - >piped.png)
(cd "$work/windows" && "$@" "$windows_prism" "${short[@]}" --out - >piped.png)
cmp -s "$work/linux/piped.png" "$work/windows/piped.png" ||
  { echo "FAIL: --out - wrote a different picture on Windows" >&2; status=1; }
(cd "$work/windows" && "$@" "$windows_prism" "${short[@]}" --out NUL) ||
  { echo "FAIL: --out NUL" >&2; status=1; }
echo stale >"$work/windows/linked.png"
ln "$work/windows/linked.png" "$work/windows/other-name.png"
(cd "$work/windows" && "$@" "$windows_prism" "${short[@]}" --out linked.png)
cmp -s "$work/linux/piped.png" "$work/windows/other-name.png" ||
  { echo "FAIL: a hard-linked output was not written in place" >&2; status=1; }
[ "$(ls -A "$work/windows")" = "$(printf 'linked.png\nother-name.png\npiped.png')" ] ||
  { echo "FAIL: files left: $(ls -A "$work/windows")" >&2; status=1; }

[ $status -eq 0 ] && echo "irisfan-prism on Linux and on Windows: the same picture, JSON and table in ${#runs[@]} runs"
exit $status
