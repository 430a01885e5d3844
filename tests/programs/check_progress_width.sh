#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# The scene programs' progress bar fits a narrow terminal: run in a
# pseudo-terminal of 30 columns (made by script), long enough for the bar to
# show, each program redraws one line of at most 29 characters, where a line
# that wrapped would start a new one at each redraw. irisfan-caustics runs
# two passes with its reference, for its longest phases' names.
#
#   check_progress_width.sh PRISM CAUSTICS [RUNNER...]
#
# RUNNER (for example wine with its environment) runs the programs; wine's
# console draws through escape sequences, which are read as what they show.
set -uo pipefail
# Absolute, since the programs run in a folder of their own.
prism=$(realpath "$1") caustics=$(realpath "$2")
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
columns=30
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

# What the terminal was sent, one printed line a line: the cursor's moves
# right shown as the columns they pass, the other sequences left out.
shown() {
  sed -E -e $'s/\e\\[1C/ /g' -e $'s/\e\\[[0-9;?]*[A-Za-z]//g' "$1" | tr '\r' '\n'
}

check() { # NAME PROGRAM ARGUMENT...
  local name=$1
  shift
  : >"$work/input"
  # The table goes to a file: only standard error reaches the terminal.
  printf -v command '%q ' "$@"
  (cd "$work" && script -q -e -c "stty cols $columns rows 24 && exec $command >table" \
    "$work/typescript" <"$work/input" >"$work/terminal") ||
    { fail "$name: the run failed: $(shown "$work/terminal" | tail -n 3)"; return; }
  grep -q '%' <(shown "$work/terminal") || { fail "$name: no progress bar was drawn"; return; }
  local widest
  widest=$(shown "$work/terminal" | awk '{ if (length($0) > most) most = length($0) } END { print most + 0 }')
  [ "$widest" -lt $columns ] ||
    fail "$name: a line of $widest characters in a terminal of $columns:
$(shown "$work/terminal" | awk -v c=$columns 'length($0) >= c' | head -n 3)"
}

check irisfan-prism "$@" "$prism" --photons 4000000 --threads 1 --out prism.png
check irisfan-caustics "$@" "$caustics" --photons 150000 --passes 2 --reference --size 320x180 \
  --threads 1 --out caustics.png
[ $status -eq 0 ] && echo "both programs' progress bars fit a terminal of $columns columns"
exit $status
