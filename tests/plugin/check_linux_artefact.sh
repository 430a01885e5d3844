#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Checks the built irisfan.so as a host would receive it: a 32-bit ELF plug-in
# that exports exactly the five entry points, needs only the C library at run
# time, and does its arithmetic in SSE2, never on the x87 stack.
set -euo pipefail
library="$1"
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

file_header=$(readelf -h "$library")
grep -q 'Class:.*ELF32' <<<"$file_header" || fail "not a 32-bit ELF file"
grep -q 'Machine:.*80386' <<<"$file_header" || fail "not an i386 library"
grep -q 'Type:.*DYN' <<<"$file_header" || fail "not a shared object"

exports=$(nm -D --defined-only "$library" | awk '{print $3}' | sort | tr '\n' ' ')
expected="irisfan irisfan_exit irisfan_init irisfan_version miSetModuleHandle "
[ "$exports" = "$expected" ] || fail "exports are '$exports', expected '$expected'"

# The C library: libdl.so.2, where glibc kept dlsym before 2.34, and libc.so.6.
needed=$(readelf -d "$library" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | tr '\n' ' ')
[ "$needed" = "libdl.so.2 libc.so.6 " ] || fail "needs '$needed', expected libdl.so.2 libc.so.6"

# x87 arithmetic, comparison and conversion mnemonics. The one x87 instruction
# that may appear is the store that takes mi_random's double off the x87
# stack, where the i386 calling convention returns it.
x87=$(objdump -d --no-show-raw-insn "$library" | awk -F'\t' 'NF >= 2 {split($2, a, " "); print a[1]}' |
      grep -E '^f' | grep -vxE 'fstpl' || true)
[ -z "$x87" ] || fail "x87 instructions in the library: $(echo $x87 | tr '\n' ' ')"

# A host may call with the stack aligned only to 4 bytes. The exports make no
# aligned SSE access to the stack (irisfan only tests the alignment it was
# given, and realigns before going on if need be).
exports_code=$(objdump -d --no-show-raw-insn "$library" | awk '
    /^[0-9a-f]+ <.*>:$/ { name = $2; sub(/^</, "", name); sub(/>:$/, "", name)
                          keep = (name ~ /^(irisfan|irisfan_init|irisfan_exit|irisfan_version|miSetModuleHandle)$/) }
    keep && NF { print name "\t" $0 }')
[ -n "$exports_code" ] || fail "the exports' code was not found"
aligned=$(awk -F'\t' 'NF >= 3 { split($3, a, " "); op = a[1]
      if ($3 !~ /\(%e[sb]p/) next
      if (op ~ /^(push|pop|movu|movs[sd]$|movq$|movd$|movl|movh|cvt|ucomis|comis|(add|sub|mul|div|min|max|sqrt)s[sd]$)/) next
      if (op ~ /^(mova|movdqa|movntdq|[a-z]+p[sd]$|p[a-z]+$)/) print $1 ": " $3 }' <<<"$exports_code")
[ -z "$aligned" ] || fail "aligned SSE access to the stack in an export: $aligned"

# Loading the library runs no code of its own: no static constructor.
if nm "$library" | grep -q '_GLOBAL__sub_I'; then
  fail "the library runs a static constructor when it is loaded"
fi

[ $status -eq 0 ] && echo "irisfan.so: 32-bit, exports and dependencies as expected, no x87 arithmetic"
exit $status
