#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# The Linux plug-in and programs on a real old C library: Debian 11's i386
# glibc (2.31, from before dlopen, dlsym and the thread functions moved into
# libc.so.6), fetched from the Debian archive that this machine's apt sources
# name, without touching the machine's apt setup, and kept in CACHE.
#
#   check_old_glibc.sh CACHE SOURCE_DIR LIBRARY PROGRAM...
#
# - A small host in C (old_glibc_host.c), linked against that library, run by
#   its loader on its libraries alone, loads LIBRARY and sends photons
#   through it, and what it sees must be bit for bit what the same host built
#   against this machine's C library sees.
# - Each PROGRAM, run the same way, must print and write what it does here,
#   exceptions (a refused option) included.
# Needs the network to the Debian archive once, until CACHE holds the files.
set -uo pipefail
cache=$(realpath -m "$1") source_dir=$(realpath "$2") library=$(realpath "$3")
shift 3
programs=()
for program in "$@"; do programs+=("$(realpath "$program")"); done
release=bullseye
packages=(libc6:i386 libc6-dev:i386)
status=0
fail() { echo "FAIL: $*" >&2; status=1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The Debian archive of this machine's apt sources: the first deb entry for
# its own release, in the one-line or the deb822 format.
debian_archive() {
  local codename file
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
  [ -n "$codename" ] || return 1
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$file" ] || continue
    sed -E 's/#.*//; s/\[[^]]*\]//' "$file" | awk -v c="$codename" '$1 == "deb" && $3 == c { print $2 }'
  done
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    awk -v c="$codename" 'BEGIN { RS = ""; FS = "\n" }
      { types = ""; uris = ""; suites = ""; enabled = 1
        for (i = 1; i <= NF; i++) {
          if ($i ~ /^Types:/) types = " " $i " "
          else if ($i ~ /^URIs:/) { uris = $i; sub(/^URIs: */, "", uris) }
          else if ($i ~ /^Suites:/) suites = " " $i " "
          else if ($i ~ /^Enabled: *[Nn]o/) enabled = 0
        }
        split(uris, uri, " ")
        if (enabled && types ~ / deb / && suites ~ (" " c " ")) print uri[1] }' "$file"
  done
}

# Fetches the packages with apt-get download and unpacks them into
# $cache/sysroot, all in folders of its own. Absolute links are turned to
# point into the unpacked tree, so that the link finds none of this
# machine's files through them.
fetch_sysroot() {
  local archive keyring new=$cache.new
  archive=$(debian_archive | head -n 1)
  [ -n "$archive" ] || { echo "FAIL: no Debian archive found in /etc/apt" >&2; return 1; }
  keyring=/usr/share/keyrings/debian-archive-keyring.gpg
  rm -rf "$new"
  mkdir -p "$new/apt/lists/partial" "$new/apt/cache/archives/partial" "$new/apt/parts" \
    "$new/apt/preferences.d" "$new/debs" "$new/sysroot"
  : >"$new/apt/status"
  if [ -f "$keyring" ]; then
    echo "deb [arch=i386 signed-by=$keyring] $archive $release main" >"$new/apt/sources.list"
  else
    echo "deb [arch=i386] $archive $release main" >"$new/apt/sources.list"
  fi
  local apt=(-q -o "Dir::Etc::SourceList=$new/apt/sources.list"
    -o "Dir::Etc::SourceParts=$new/apt/parts" -o "Dir::Etc::PreferencesParts=$new/apt/preferences.d"
    -o "Dir::Etc::Preferences=$new/apt/preferences" -o "Dir::State=$new/apt"
    -o "Dir::State::Lists=$new/apt/lists" -o "Dir::State::status=$new/apt/status"
    -o "Dir::Cache=$new/apt/cache" -o APT::Architecture=i386 -o APT::Architectures=i386
    -o "APT::Sandbox::User=$(id -un)")
  echo "check_old_glibc: fetching ${packages[*]} of Debian $release from $archive"
  apt-get "${apt[@]}" update >"$new/apt.log" 2>&1 &&
    (cd "$new/debs" && apt-get "${apt[@]}" download "${packages[@]}") >>"$new/apt.log" 2>&1 ||
    { cat "$new/apt.log" >&2; echo "FAIL: apt-get could not fetch ${packages[*]}" >&2; return 1; }
  local deb link
  # The links are made for the tree's final place, $cache/sysroot.
  for deb in "$new"/debs/*.deb; do
    dpkg -x "$deb" "$new/sysroot" || return 1
  done
  while IFS= read -r -d '' link; do
    ln -sfn "$cache/sysroot$(readlink "$link")" "$link"
  done < <(find "$new/sysroot" -type l -lname '/*' -print0)
  rm -rf "$new/apt" "$cache"
  mv "$new" "$cache"
  touch "$cache/sysroot/.complete"
}

if [ ! -e "$cache/sysroot/.complete" ]; then
  fetch_sysroot || exit 1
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
