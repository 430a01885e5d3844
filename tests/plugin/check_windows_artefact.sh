#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Checks the built irisfan.dll as a host would receive it: a 32-bit PE DLL that
# exports exactly the five entry points by their plain names, imports nothing
# but KERNEL32.dll (as README.md promises), and whose own code (the functions compiled
# from the objects given after the DLL) does its arithmetic in SSE2 and makes
# no aligned SSE access to a stack slot it has not realigned.
#
#   check_windows_artefact.sh irisfan.dll OBJECT...
set -euo pipefail
library="$1"
shift
objdump=i686-w64-mingw32-objdump
nm=i686-w64-mingw32-nm
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

headers=$($objdump -p "$library")
grep -q 'file format pei-i386' <<<"$headers" || fail "not a 32-bit PE file"
grep -qE '^Magic[[:space:]]+010b' <<<"$headers" || fail "not PE32"
characteristics=$(sed -n 's/^Characteristics[[:space:]]*0x\([0-9a-f]*\)/\1/p' <<<"$headers")
(( 0x$characteristics & 0x2000 )) || fail "not a DLL (characteristics 0x$characteristics)"

# Exported names, from the name table; plain names mean cdecl, no decoration.
exports=$(awk '/^\[Ordinal\/Name Pointer\] Table/ {t = 1; next} t && /^\t\[/ {print $NF} t && !/^\t\[/ {t = 0}' <<<"$headers" |
          sort | tr '\n' ' ')
expected="irisfan irisfan_exit irisfan_init irisfan_version miSetModuleHandle "
[ "$exports" = "$expected" ] || fail "exports are '$exports', expected '$expected'"
addresses=$(grep -cE $'^\t\[ *[0-9]+\] \+base\[' <<<"$headers" || true)
[ "$addresses" = 5 ] || fail "$addresses entries in the export address table, expected 5"

# KERNEL32.dll alone: not even the C runtime, msvcrt.dll.
imports=$(sed -n 's/^\tDLL Name: //p' <<<"$headers" | sort | tr '\n' ' ')
[ "$imports" = "KERNEL32.dll " ] || fail "imports '$imports', expected only KERNEL32.dll"

# Loading the library runs no code of its own: no static constructor, and no
# thread-local storage callback, which would run on every thread of the host.
if $nm "$library" | grep -q '_GLOBAL__sub_I'; then
  fail "the library runs a static constructor when it is loaded"
fi
grep -qE '^Entry 9 0+ 0+ Thread Storage Directory' <<<"$headers" ||
  fail "the library has a thread-local storage directory"
x87_anywhere=$($objdump -d --no-show-raw-insn "$library" |
  awk -F'\t' 'NF >= 2 {split($2, a, " "); print a[1]}' | grep -E '^f' | grep -vxE 'fstpl' || true)
[ -z "$x87_anywhere" ] || fail "x87 instructions in the DLL: $(echo $x87_anywhere | tr '\n' ' ')"

# The library's own functions: those defined in its object files. The rest of
# the text, if any, is the toolchain's static runtime.
[ $# -gt 0 ] || fail "no object files given"
own=$($nm --defined-only "$@" | awk '$2 ~ /^[Tt]$/ {print $3}' | sort -u)
[ -n "$own" ] || fail "no functions found in the object files"
disassembly=$($objdump -d --no-show-raw-insn "$library" |
  awk -v names="$own" '
    BEGIN { n = split(names, list, "\n"); for (i = 1; i <= n; i++) wanted[list[i]] = 1 }
    /^[0-9a-f]+ <.*>:$/ { name = $2; sub(/^</, "", name); sub(/>:$/, "", name); keep = (name in wanted); if (keep) seen++ }
    keep && NF { print name "\t" $0 }
    END { if (seen == 0) print "NONE" }')
[ "$disassembly" != NONE ] || fail "none of the library's functions found in the DLL"

# x87 arithmetic, comparison and conversion mnemonics. The one x87 instruction
# that may appear is the store that takes mi_random's double off the x87
# stack, where the cdecl convention returns it.
x87=$(awk -F'\t' 'NF >= 3 {split($3, a, " "); print a[1]}' <<<"$disassembly" |
      grep -E '^f' | grep -vxE 'fstpl' || true)
[ -z "$x87" ] || fail "x87 instructions in the library: $(echo $x87 | tr '\n' ' ')"

# SSE instructions that fault on a memory operand off 16-byte alignment:
# aligned moves and packed operations, but not the unaligned moves nor the
# scalar or 64-bit ones. One that addresses the stack must sit in a function
# that realigns its frame (and $-16, %esp).
aligned=$(awk -F'\t' '
    NF >= 3 {
      split($3, a, " "); op = a[1]
      if ($3 !~ /\(%e[sb]p/) next
      if (op ~ /^(movu|movs[sd]$|movq$|movd$|movl|movh|cvt|ucomis|comis|(add|sub|mul|div|min|max|sqrt)s[sd]$)/) next
      if (op ~ /^(mova|movdqa|movntdq|[a-z]+p[sd]$|p[a-z]+$)/) print $1
    }' <<<"$disassembly" | sort -u)
for function in $aligned; do
  grep -qP "^\Q$function\E\t.*and +\\\$0xfffffff0,%esp" <<<"$disassembly" ||
    fail "$function makes an aligned SSE access to the stack without realigning it"
done

[ $status -eq 0 ] &&
  echo "irisfan.dll: PE32 DLL, exports and imports as expected, no x87 arithmetic, no unaligned-stack fault"
exit $status
