#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Each Windows program is large-address-aware, so that on 64-bit Windows it
# has the 4 GB of a 32-bit process, not 2, and its manifest makes UTF-8 its
# code page, so that it opens paths in any language.
#
#   check_windows_programs.sh PROGRAM.exe...
set -uo pipefail
status=0
for program in "$@"; do
  name=$(basename "$program")
  headers=$(i686-w64-mingw32-objdump -p "$program") || { echo "FAIL: $name: not read" >&2; status=1; continue; }
  characteristics=$(sed -n 's/^Characteristics 0x\([0-9a-f]*\)$/\1/p' <<<"$headers")
  # IMAGE_FILE_LARGE_ADDRESS_AWARE
  if [ -z "$characteristics" ] || (((0x$characteristics & 0x20) == 0)); then
    echo "FAIL: $name: not large-address-aware (Characteristics 0x$characteristics)" >&2
    status=1
  fi
  if ! grep -aq '<activeCodePage [^>]*>UTF-8</activeCodePage>' "$program"; then
    echo "FAIL: $name: no manifest with the UTF-8 code page" >&2
    status=1
  fi
done
[ $status -eq 0 ] && echo "check_windows_programs: $# programs large-address-aware, in UTF-8"
exit $status
