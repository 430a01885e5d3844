#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# The Linux plug-in and programs on a real old C library: Debian 11's i386
# glibc (2.31, from before dlopen, dlsym and the thread functions moved into
# libc.so.6), unpacked in CACHE by scripts/fetch-old-glibc.
#
#   check_old_glibc.sh CACHE SOURCE_DIR LIBRARY PROGRAM...
#
# - A small host in C (old_glibc_host.c), linked against that library, run by
#   its loader on its libraries alone, loads LIBRARY and sends photons
#   through it, and what it sees must be bit for bit what the same host built
#   against this machine's C library sees.
# - Each PROGRAM, run the same way, must print and write what it does here,
#   exceptions (a refused option) included.
set -uo pipefail
cache=$(realpath -m "$1") source_dir=$(realpath "$2") library=$(realpath "$3")
shift 3
programs=()
for program in "$@"; do programs+=("$(realpath "$program")"); done
release=bullseye
status=0
fail() { echo "FAIL: $*" >&2; status=1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The old C library is fetched beforehand, by scripts/install-deps.sh test
# (scripts/fetch-old-glibc), so that no test reaches the network or runs apt.
if [ ! -e "$cache/sysroot/.complete" ]; then
  echo "FAIL: no Debian $release C library in $cache: run scripts/install-deps.sh test" >&2
  exit 1
fi
sysroot=$cache/sysroot
lib=$sysroot/lib/i386-linux-gnu usr_lib=$sysroot/usr/lib/i386-linux-gnu
old_version=$(dpkg-deb -f "$cache"/debs/libc6_*.deb Version | sed 's/-.*//')
loader=("$lib/ld-linux.so.2" --library-path "$lib:$usr_lib")

# Every library a binary needs, as the old loader finds it, is one of the old
# C library's.
for binary in "$library" "${programs[@]}"; do
  if ! listing=$("${loader[@]}" --list "$binary" 2>&1); then
    fail "$(basename "$binary") does not load on glibc $old_version: $listing"
    continue
  fi
  outside=$(awk '/=>/ { print $3 }' <<<"$listing" | grep -v "^$sysroot/")
  [ -z "$outside" ] || fail "$(basename "$binary") takes from outside the old C library: $outside"
done

# --- The host, built twice: against this machine's C library, and against
# the old one with its own start files, nothing of this machine's taken but
# the compiler's own headers and libgcc.
host_source=$source_dir/tests/release/old_glibc_host.c
host_flags=(-m32 -std=c11 -O2 -Wall -Wextra -Werror "-I$source_dir/include")
gcc "${host_flags[@]}" "$host_source" -o "$work/host-new" -ldl "-Wl,--export-dynamic-symbol=mi_*" ||
  fail "the host does not build against this machine's C library"
gcc "${host_flags[@]}" --sysroot="$sysroot" -c "$host_source" -o "$work/host-old.o" &&
  gcc -m32 --sysroot="$sysroot" -nostartfiles -static-libgcc -L"$usr_lib" -L"$lib" \
    "$usr_lib/Scrt1.o" "$usr_lib/crti.o" "$(gcc -m32 -print-file-name=crtbeginS.o)" \
    "$work/host-old.o" -ldl -lc "$(gcc -m32 -print-file-name=crtendS.o)" "$usr_lib/crtn.o" \
    -o "$work/host-old" "-Wl,--export-dynamic-symbol=mi_*" ||
  fail "the host does not build against the old C library"

if [ -x "$work/host-old" ] && [ -x "$work/host-new" ]; then
  "$work/host-new" "$library" >"$work/host-new.out" || fail "the host failed on this machine's C library"
  if LD_BIND_NOW=1 "${loader[@]}" "$work/host-old" "$library" >"$work/host-old.out" 2>"$work/host-old.err"; then
    [ "$(tail -n 1 "$work/host-old.out")" = "C library $old_version" ] ||
      fail "the old host ran on $(tail -n 1 "$work/host-old.out"), not on glibc $old_version"
    diff <(sed '$d' "$work/host-new.out") <(sed '$d' "$work/host-old.out") >"$work/diff" ||
      fail "the plug-in gives other bits on glibc $old_version:
$(head -n 10 "$work/diff")"
  else
    fail "the plug-in does not work on glibc $old_version: $(cat "$work/host-old.err")"
  fi
fi

# --- The programs: the same command in two empty folders, here and on the
# old C library; exit status, both outputs (times masked) and every file
# written must be the same.
mask_times() { sed -E 's/[0-9]+(\.[0-9]+)? s( |$)/- s\2/g'; }
runs=0
compare_run() { # PROGRAM ARGUMENT...
  local program=$1 case=$work/run-$((runs += 1))
  shift
  mkdir -p "$case/new" "$case/old"
  (cd "$case/new" && "$program" "$@" >../new.out 2>../new.err)
  local new_status=$?
  (cd "$case/old" && LD_BIND_NOW=1 "${loader[@]}" "$program" "$@" >../old.out 2>../old.err)
  local old_status=$? what="$(basename "$program") $*"
  if [ $new_status -ne $old_status ]; then
    fail "$what: exit status $old_status on glibc $old_version, $new_status here: $(head -n 3 "$case/old.err")"
    return
  fi
  local stream
  for stream in out err; do
    diff <(mask_times <"$case/new.$stream") <(mask_times <"$case/old.$stream") >"$case/diff" ||
      fail "$what: other standard $stream on glibc $old_version:
$(head -n 10 "$case/diff")"
  done
  diff -r "$case/new" "$case/old" >/dev/null || fail "$what: wrote other files on glibc $old_version"
  echo "  glibc $old_version: $what (exit $old_status)"
}
for program in "${programs[@]}"; do
  compare_run "$program" --version
  compare_run "$program" --help
  # A refused option is thrown and caught: the unwinder at work.
  compare_run "$program" --no-such-option
  case "$(basename "$program")" in
    irisfan-prism)
      # Its folder is that of the old loader, which runs it: the library is given.
      compare_run "$program" --library "$library" --threads 4 --photons 200000
      compare_run "$program" --library "$library" --threads 3 --photons 100000 --glass crown \
        --reference --json table.json
      ;;
    irisfan-caustics)
      compare_run "$program" --library "$library" --threads 2 --photons 20000 --size 160x90 \
        "$source_dir/scenes/prism.gltf"
      ;;
    irisfan-glass)
      compare_run "$program" --list
      compare_run "$program" crown
      compare_run "$program" dense-flint --fit
      ;;
  esac
done

if [ $status -eq 0 ]; then
  echo "check_old_glibc: on Debian $release's glibc $old_version, $(basename "$library") loads and gives" \
    "the same bits, and $(for p in "${programs[@]}"; do basename "$p"; done | tr '\n' ' ')run as here"
fi
exit $status
