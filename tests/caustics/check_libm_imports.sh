#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# The C library's mathematics that the renderer's objects call, against the
# functions docs/determinism.md allows each source file:
#
#   check_libm_imports.sh NM LIBM DOC FOLDER=LIBRARY_DIR...
#
# NM reads the symbols. LIBM is the mathematics library the programs link:
# a name it exports is one of its functions. Every static library in each
# LIBRARY_DIR is read, its objects named FOLDER/SOURCE as in the table. An
# object whose source the table does not name may call none of them, and a
# function the table allows that its object no longer calls fails too, so
# that the table says what the objects do.
set -uo pipefail
nm_tool=$1 libm=$2 doc=$3
shift 3
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

libm_names=$("$nm_tool" -D --defined-only "$libm" | awk '{ sub(/@.*/, "", $3); print $3 }' | sort -u)
[ -n "$libm_names" ] || { echo "FAIL: no function read from $libm" >&2; exit 1; }

# "SOURCE FUNCTION" for each row of the table: | `folder/file.cpp` | `f`, `g` | why |
allowed=$(awk -F'|' '$2 ~ /^ *`[^`]+\.cpp` *$/ {
    source = $2; gsub(/[ `]/, "", source); cell = $3
    while (match(cell, /`[^`]+`/)) {
        print source, substr(cell, RSTART + 1, RLENGTH - 2)
        cell = substr(cell, RSTART + RLENGTH)
    } }' "$doc" | sort -u)
[ -n "$allowed" ] || fail "no allowed function read from the table of $doc"

# "SOURCE FUNCTION" for each call of an object into the library.
calls=""
objects=0
for pair in "$@"; do
  folder=${pair%%=*} dir=${pair#*=}
  for library in "$dir"/lib*.a; do
    [ -f "$library" ] || continue
    objects=$((objects + $("$nm_tool" -A "$library" 2>/dev/null | awk -F: '{ print $2 }' | sort -u | wc -l)))
    calls+=$("$nm_tool" -A -u "$library" | awk -F: -v folder="$folder" '{
        n = split($NF, words, " "); member = $2; sub(/\.o$/, "", member)
        print folder "/" member, words[n] }')
    calls+=$'\n'
  done
done
[ "$objects" -gt 0 ] || fail "no object read from $*"
calls=$(awk 'NR == FNR { libm[$1] = 1; next } NF == 2 && ($2 in libm)' <(echo "$libm_names") \
  <(echo "$calls") | sort -u)

while read -r source function; do
  [ -n "$source" ] || continue
  grep -qxF "$source $function" <<<"$allowed" ||
    fail "$source calls $function, which $(basename "$doc") does not allow there"
done <<<"$calls"
while read -r source function; do
  grep -qxF "$source $function" <<<"$calls" ||
    fail "$(basename "$doc") allows $function in $source, which does not call it"
done <<<"$allowed"

[ $status -eq 0 ] && echo "$objects objects: $(grep -c . <<<"$calls") calls into the" \
  "mathematics library, each one $(basename "$doc") allows"
exit $status
