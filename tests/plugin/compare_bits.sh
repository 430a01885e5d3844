#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Runs one table of photons through two builds of the library, each loaded by
# its own stand-in host program, and fails unless every bit the hosts saw is the
# same.
#
#   compare_bits.sh HOST_A LIBRARY_A HOST_B LIBRARY_B [RUNNER_B...]
#
# RUNNER_B (for example wine with its environment) runs HOST_B.
set -euo pipefail
host_a="$1" library_a="$2" host_b="$3" library_b="$4"
shift 4
for file in "$host_a" "$library_a" "$host_b" "$library_b"; do
  [ -e "$file" ] || { echo "FAIL: $file is missing (is that build done?)" >&2; exit 1; }
done
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$host_a" "$library_a" >"$out/a.txt"
# A Windows program writes CR LF line ends to a pipe.
"$@" "$host_b" "$library_b" | tr -d '\r' >"$out/b.txt"
lines=$(wc -l <"$out/a.txt")
[ "$lines" -gt 1 ] || { echo "FAIL: $host_a printed no table" >&2; exit 1; }
if ! cmp -s "$out/a.txt" "$out/b.txt"; then
  echo "FAIL: $(basename "$library_a") and $(basename "$library_b") differ:" >&2
  diff "$out/a.txt" "$out/b.txt" | head -20 >&2
  exit 1
fi
echo "$(basename "$library_a") and $(basename "$library_b"): the same bits on $(tail -n 1 "$out/a.txt")"
