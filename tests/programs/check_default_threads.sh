#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# The scene programs' default --threads is one for each core the process may
# run on, not each core on line: pinned by taskset to two of the cores this
# test may use (one on a machine of two), each program must say that it ran
# on that many threads.
#
#   check_default_threads.sh PRISM CAUSTICS [RUNNER...]
#
# RUNNER (for example wine with its environment) runs the programs.
set -uo pipefail
# Absolute, since the programs run in a folder of their own.
prism=$(realpath "$1") caustics=$(realpath "$2")
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The cores this process may use, from its affinity list ("0-3,8,10-11").
allowed=()
IFS=, read -r -a parts < <(sed -n 's/^Cpus_allowed_list:[[:space:]]*//p' /proc/self/status)
for part in "${parts[@]}"; do
  if [[ $part == *-* ]]; then
    mapfile -t -O "${#allowed[@]}" allowed < <(seq "${part%-*}" "${part#*-}")
  else
    allowed+=("$part")
  fi
done
online=$(nproc --all)
if [ "$online" -lt 2 ]; then
  echo "one core on line: the affinity mask cannot be told from it"
  exit 77
fi
# Fewer than are on line, so that counting those would show.
pinned=$((online > 2 ? 2 : 1))
[ "${#allowed[@]}" -ge "$pinned" ] || pinned=${#allowed[@]}
cores=$(IFS=,; echo "${allowed[*]:0:$pinned}")

status=0
for program in "$prism" "$caustics"; do
  name=$(basename "$program")
  said=$(cd "$work" && taskset -c "$cores" "$@" "$program" --photons 1000 --size 16x16 \
    --out picture.png 2>&1 | tr -d '\r' | tail -n 1)
  if [[ ! $said =~ " on $pinned thread"s?$ ]]; then
    echo "FAIL: $name pinned to $pinned of $online cores (taskset -c $cores): '$said'" >&2
    status=1
  fi
done
[ $status -eq 0 ] && echo "pinned to $pinned of $online cores, both programs ran on $pinned"
exit $status
