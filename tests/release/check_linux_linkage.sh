#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# What a Linux binary asks of the system that loads it, read from its dynamic
# table (objdump -T, readelf -d -l):
#
#   check_linux_linkage.sh plugin FILE
#   check_linux_linkage.sh program FILE [DEBUG_FILE]
#
# - no C library symbol of a version newer than the kind's floor: GLIBC_2.1.3
#   for the plug-in, GLIBC_2.17 for a program (the README's Install section);
# - the libraries the old C libraries keep those symbols in: libdl.so.2 for
#   the dl functions and libpthread.so.0 for the thread functions, which
#   moved into libc.so.6 only in 2.34. The plug-in needs exactly libdl.so.2
#   and libc.so.6;
# - full RELRO: a read-only segment after relocation, and every symbol bound
#   at load time;
# - a program: the stack protector and the checked C library calls of
#   _FORTIFY_SOURCE in use, and every compile unit of the project's own
#   sources (DEBUG_FILE holds the debug information, FILE by default) built
#   with -fstack-protector-strong. The plug-in has no stack protector, which
#   would cost the photon instructions the budget has not got.
set -uo pipefail
kind=$1 file=$2 debug=${3:-$2}
name=$(basename "$file")
status=0
fail() { echo "FAIL: $name: $*" >&2; status=1; }
case "$kind" in
  plugin) floor=2.1.3 ;;
  program) floor=2.17 ;;
  *) echo "usage: check_linux_linkage.sh plugin|program FILE [DEBUG_FILE]" >&2; exit 2 ;;
esac

# "VERSION SYMBOL" for each symbol taken from another file.
imports=$(objdump -T "$file" | awk '$3 == "*UND*" || $4 == "*UND*" {
    version = $(NF - 1); gsub(/[()]/, "", version); print version, $NF }')
[ -n "$imports" ] || fail "no imported symbol found"
newest=$(awk '$1 ~ /^GLIBC_/ {sub(/^GLIBC_/, "", $1); print $1, $2}' <<<"$imports" | sort -V -k1,1 |
  tail -n 1)
too_new=$(awk -v floor="$floor" '$1 ~ /^GLIBC_/ {v = $1; sub(/^GLIBC_/, "", v); print v, $2}' \
  <<<"$imports" | while read -r version symbol; do
    [ "$(printf '%s\n%s\n' "$version" "$floor" | sort -V | tail -n 1)" = "$floor" ] ||
      echo "$symbol@GLIBC_$version"
  done)
[ -z "$too_new" ] || fail "newer than GLIBC_$floor: $(echo $too_new)"

needed=$(readelf -d "$file" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | tr '\n' ' ')
needs() { grep -qw -- "$1" <<<"$needed"; }
if awk '{print $2}' <<<"$imports" | grep -qE '^dl(open|sym|error|close|addr|vsym|info|mopen)$'; then
  needs libdl.so.2 || fail "takes dl functions but does not need libdl.so.2 (needs $needed)"
fi
if awk '{print $2}' <<<"$imports" | grep -qE '^(__)?pthread_'; then
  needs libpthread.so.0 || fail "takes thread functions but does not need libpthread.so.0 (needs $needed)"
fi
[ "$kind" = plugin ] && [ "$needed" != "libdl.so.2 libc.so.6 " ] &&
  fail "needs $needed, expected libdl.so.2 libc.so.6"

readelf -lW "$file" | grep -q ' GNU_RELRO ' || fail "no RELRO segment"
readelf -d "$file" | grep -qE '\(FLAGS\).*BIND_NOW|\(FLAGS_1\).*NOW' || fail "not bound at load time (BIND_NOW)"

stack_checks=$(awk '$2 ~ /^__stack_chk_fail/' <<<"$imports")
if [ "$kind" = plugin ]; then
  [ -z "$stack_checks" ] || fail "has a stack protector"
else
  [ -n "$stack_checks" ] || fail "has no stack protector (no __stack_chk_fail)"
  awk '$2 ~ /^__[a-z_]+_chk$/ && $2 != "__stack_chk_fail"' <<<"$imports" | grep -q . ||
    fail "calls no checked C library function (_FORTIFY_SOURCE)"
  # The compile units of the project's sources: those not of the compiler's
  # or the system's files.
  units=$(readelf --debug-dump=info "$debug" 2>/dev/null | awk '
      /DW_TAG_compile_unit/ { unit = 1; producer = ""; next }
      unit && /DW_AT_producer/ { producer = $0 }
      unit && /DW_AT_name/ { sub(/.*: /, ""); print $0 "\t" producer; unit = 0 }')
  own=$(grep -vE '^(/usr/|<artificial>|\.\./)' <<<"$units" | grep -E '\.(c|cc|cpp)	')
  [ -n "$own" ] || fail "no compile unit of the project found in $(basename "$debug")"
  unprotected=$(grep -v -- '-fstack-protector-strong' <<<"$own" | cut -f1)
  [ -z "$unprotected" ] || fail "built without -fstack-protector-strong: $(echo $unprotected)"
fi

[ $status -eq 0 ] && echo "$name: newest C library symbol ${newest#* }@GLIBC_${newest%% *}" \
  "(floor GLIBC_$floor); needs ${needed% }; full RELRO"
exit $status
