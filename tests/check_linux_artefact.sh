#!/usr/bin/env bash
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

needed=$(readelf -d "$library" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | tr '\n' ' ')
[ "$needed" = "libc.so.6 " ] || fail "needs '$needed', expected only libc.so.6"

# x87 arithmetic, comparison and conversion mnemonics. The one x87 instruction
# that may appear is the store that takes mi_random's double off the x87
# stack, where the i386 calling convention returns it.
x87=$(objdump -d --no-show-raw-insn "$library" | awk -F'\t' 'NF >= 2 {split($2, a, " "); print a[1]}' |
      grep -E '^f' | grep -vxE 'fstpl' || true)
[ -z "$x87" ] || fail "x87 instructions in the library: $(echo $x87 | tr '\n' ' ')"

# Loading the library runs no code of its own: no static constructor.
if nm "$library" | grep -q '_GLOBAL__sub_I'; then
  fail "the library runs a static constructor when it is loaded"
fi

[ $status -eq 0 ] && echo "irisfan.so: 32-bit, exports and dependencies as expected, no x87 arithmetic"
exit $status
