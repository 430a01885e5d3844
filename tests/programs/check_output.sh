#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# One case of a program's printed output. CASE.cmd holds the command line, a
# program of BIN_DIR and its arguments separated by spaces, after lines that
# start with # and say where its figures come from; CASE.out is what it must
# print on standard output, byte for byte, with exit status 0; CASE.err, where
# there is one, what it must print on standard error (else nothing). The
# command runs in the cases' folder, so that it can name a file kept there.
set -euo pipefail
bin_dir=$1
case=$2
read -r -a words < <(grep -v '^#' "$case.cmd")
# Run beside the case's files, so that a command can name one of them.
cd "$(dirname "$case")"
case=$(basename "$case")
actual=$(mktemp -d)
trap 'rm -rf "$actual"' EXIT
status=0
"$bin_dir/${words[0]}" "${words[@]:1}" >"$actual/out" 2>"$actual/err" || status=$?
expected_err=/dev/null
if [[ -e "$case.err" ]]; then
  expected_err="$case.err"
fi
failed=0
if [[ $status -ne 0 ]]; then
  echo "exit status $status" >&2
  failed=1
fi
diff -u "$case.out" "$actual/out" || failed=1
diff -u "$expected_err" "$actual/err" || failed=1
exit $failed
