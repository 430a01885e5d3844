#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Every source file of the repository opens with its licence's SPDX line, in
# its language's comment (after a #! line, if any). A tracked file of a kind
# this script does not know fails too, so that a new kind is sorted into
# source or not on purpose.
#
#   check_spdx.sh SOURCE_DIR
set -uo pipefail
cd "$1" || exit 1
files=$(git ls-files) || { echo "FAIL: $1 is not a git checkout" >&2; exit 1; }
spdx="SPDX-License-Identifier: Apache-2.0"
status=0
checked=0
while IFS= read -r file; do
  case "$file" in
    # Documents, data, pictures and tool settings.
    *.md | *.json | *.manifest | *.png | *.files | LICENSE | THIRD-PARTY-NOTICES | .gitignore | .clang-format | \
      tests/programs/outputs/* | \
      tests/fuzz/corpus/*)
      continue ;;
    # The built-in scenes: the generator's output.
    scenes/*.gltf | scenes/*.bin | tests/fuzz/gltf_corpus/*) continue ;;
    *.c | *.cpp | *.h | *.js | *.rc) line="// $spdx" ;;
    *.S | *.map) line="/* $spdx */" ;;
    *.sh | *.awk | *.cmake | CMakeLists.txt | */CMakeLists.txt | *.supp | *.dict | scripts/* | .ci/*)
      line="# $spdx" ;;
    *)
      echo "FAIL: $file: not known as source or not; sort it in $0" >&2
      status=1
      continue
      ;;
  esac
  first=$(head -n 1 "$file")
  [[ "$first" == '#!'* ]] && first=$(sed -n 2p "$file")
  if [ "$first" != "$line" ]; then
    echo "FAIL: $file does not open with \"$line\"" >&2
    status=1
  fi
  checked=$((checked + 1))
done <<<"$files"
[ $status -eq 0 ] && echo "check_spdx: $checked source files, each with its SPDX line"
exit $status
