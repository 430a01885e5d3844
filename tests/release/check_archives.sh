#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# The release archives as a user gets them: each unpacked in an empty folder,
# its files checked against the layout (linux-i386.files, windows-i686.files
# beside this script), its binaries stripped, linked to their debug files and
# free of the build machine's folders, the plug-in giving the test build's
# bits, and the programs run from another folder.
#
#   check_archives.sh VERSION DIST LINUX_BUILD WINDOWS_BUILD SOURCE_DIR RUNNER...
#
# LINUX_BUILD and WINDOWS_BUILD are the test builds (presets linux-i386 and
# windows-i686): their irisfan-bits, irisfan.so and irisfan-prism are what
# the unpacked files are compared with. RUNNER (wine with its environment)
# runs a Windows program. SOURCE_DIR and every folder in it are the paths no
# shipped file may name.
set -uo pipefail
version=$1
dist=$(realpath "$2") linux_build=$(realpath "$3") windows_build=$(realpath "$4")
source_dir=$(realpath "$5")
shift 5
runner=("$@")
# The programs run in folders of their own: a runner given by a relative path
# is taken from here.
[ ${#runner[@]} -gt 0 ] && [ -f "${runner[0]}" ] && runner[0]=$(realpath "${runner[0]}")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

linux=irisfan-$version-linux-i386
windows=irisfan-$version-windows-i686
archives=("$linux.tar.gz" "$linux-debug.tar.gz" "$windows.zip" "$windows-debug.zip")

# --- SHA256SUMS names exactly the four archives, and each matches it.
listed=$(awk '{print $2}' "$dist/SHA256SUMS" | sort)
[ "$listed" = "$(printf '%s\n' "${archives[@]}" | sort)" ] ||
  fail "SHA256SUMS lists $(echo $listed), expected ${archives[*]}"
(cd "$dist" && sha256sum --quiet -c SHA256SUMS) || fail "an archive does not match SHA256SUMS"

# --- Each archive unpacked in an empty folder of its own: one top folder
# named like the archive, holding exactly the documented files.
name_of() { local name=${1%.tar.gz}; echo "${name%.zip}"; }
entries() {
  case "$1" in
    *.tar.gz) tar -tzf "$dist/$1" ;;
    *.zip) unzip -Z1 "$dist/$1" ;;
  esac | grep -v '/$' | LC_ALL=C sort
}
# The unpacked top folder of an archive's name.
tree() { echo "$work/$1/$1"; }
for archive in "${archives[@]}"; do
  name=$(name_of "$archive")
  mkdir "$work/$name"
  case "$archive" in
    *.tar.gz) tar -xzf "$dist/$archive" -C "$work/$name" ;;
    *.zip) unzip -q "$dist/$archive" -d "$work/$name" ;;
  esac || fail "$archive does not unpack"
  [ "$(ls -A "$work/$name")" = "$name" ] ||
    fail "$archive holds $(ls -A "$work/$name" | tr '\n' ' ')instead of one folder $name"
done

is_binary() {
  local magic
  magic=$(head -c 4 "$1" | od -An -tx1 | tr -d ' \n')
  [ "$magic" = 7f454c46 ] || [ "${magic:0:4}" = 4d5a ]
}
# The binaries of an unpacked archive, as paths in it.
binaries() {
  local file
  (cd "$(tree "$1")" && find . -type f -printf '%P\n' | LC_ALL=C sort) | while read -r file; do
    if is_binary "$(tree "$1")/$file"; then echo "$file"; fi
  done
}
for platform in linux-i386 windows-i686; do
  name=irisfan-$version-$platform
  archive=$name.tar.gz
  [ "$platform" = windows-i686 ] && archive=$name.zip
  diff <(sed "s|^|$name/|" "$here/$platform.files") <(entries "$archive") >"$work/diff" ||
    fail "$archive differs from the layout in $platform.files (< expected, > found):
$(cat "$work/diff")"
  # The debug archive: a debug file for each binary and nothing else.
  diff <(binaries "$name" | sed "s|^\(.*\)$|$name-debug/\1.debug|") <(entries "${archive/$name/$name-debug}") \
    >"$work/diff" ||
    fail "the debug archive of $archive does not hold one debug file for each binary:
$(cat "$work/diff")"
done

# --- Every shipped binary: stripped, with a debug link that names its debug
# file and carries that file's CRC, and the debug file's build ID.
crc32() { gzip -c <"$1" | tail -c 8 | head -c 4 | od -An -tx4 | tr -d ' '; }
check_debug_link() { # BINARY DEBUG_FILE OBJCOPY BUILD_ID_FUNCTION
  local binary=$1 debug=$2 objcopy=$3 id_of=$4 link=$work/link
  rm -f "$link"
  "$objcopy" --dump-section .gnu_debuglink="$link" "$binary" "$work/copy" 2>/dev/null
  if [ ! -s "$link" ]; then
    fail "$(basename "$binary"): no debug link"
    return
  fi
  [ "$(tr '\0' '\n' <"$link" | head -n 1)" = "$(basename "$debug")" ] ||
    fail "$(basename "$binary"): its debug link names $(tr '\0' '\n' <"$link" | head -n 1)"
  [ "$(tail -c 4 "$link" | od -An -tx4 | tr -d ' ')" = "$(crc32 "$debug")" ] ||
    fail "$(basename "$binary"): its debug link's CRC is not that of $(basename "$debug")"
  local id
  id=$("$id_of" "$binary")
  [ -n "$id" ] || fail "$(basename "$binary"): no build ID"
  [ "$id" = "$("$id_of" "$debug")" ] || fail "$(basename "$binary"): another build ID than its debug file's"
}
elf_build_id() { readelf -n "$1" 2>/dev/null | sed -n 's/^ *Build ID: //p'; }
pe_build_id() { i686-w64-mingw32-objdump -p "$1" | sed -n 's/.*(format RSDS signature \([0-9a-f]*\) .*/\1/p'; }

for file in $(binaries "$linux"); do
  binary=$(tree "$linux")/$file debug=$(tree "$linux-debug")/$file.debug
  readelf -S --wide "$binary" | grep -qE ' \.(debug_[a-z]+|symtab) ' && fail "$file: not stripped"
  readelf -S --wide "$debug" 2>/dev/null | grep -q ' \.debug_info ' || fail "$file.debug: no debug information"
  readelf -d "$binary" | grep -qE '\((RPATH|RUNPATH)\)' && fail "$file: has an RPATH"
  check_debug_link "$binary" "$debug" objcopy elf_build_id
done
for file in $(binaries "$windows"); do
  binary=$(tree "$windows")/$file debug=$(tree "$windows-debug")/$file.debug
  i686-w64-mingw32-objdump -h "$binary" | grep -q ' \.debug_' && fail "$file: has debug sections"
  i686-w64-mingw32-nm "$binary" 2>&1 | grep -q 'no symbols' || fail "$file: has a symbol table"
  i686-w64-mingw32-objdump -h "$debug" | grep -q ' \.debug_info ' || fail "$file.debug: no debug information"
  check_debug_link "$binary" "$debug" i686-w64-mingw32-objcopy pe_build_id
done

# --- The debug information names each source folder as it is in the source
# tree, under /irisfan-VERSION/, so that one root maps it to a checkout (the
# README's "Reading a crash"); a build-tree folder, under
# /irisfan-VERSION-build/, only for what the build makes, never the links
# into the source tree through which the layers include.
source_folders() { # OBJDUMP DEBUG_FILE
  "$1" --dwarf=line "$2" 2>/dev/null | sed -n '/The Directory Table/,/The File Name Table/p' |
    sed -n 's/.*): \(\/irisfan-.*\)$/\1/p' | sort -u
}
for platform in linux-i386 windows-i686; do
  tools=objdump
  [ "$platform" = windows-i686 ] && tools=i686-w64-mingw32-objdump
  debug_tree=$(tree "irisfan-$version-$platform-debug")
  while IFS= read -r -d '' debug; do
    folders=$(source_folders "$tools" "$debug")
    [ -n "$folders" ] || fail "${debug#"$debug_tree"/}: names no source folder"
    for folder in $folders; do
      case "$folder" in
        "/irisfan-$version-build/layers"*) fail "${debug#"$debug_tree"/}: names $folder, a link into the source tree" ;;
        "/irisfan-$version-build"*) ;;
        "/irisfan-$version/"*)
          [ -d "$source_dir/${folder#"/irisfan-$version/"}" ] ||
            fail "${debug#"$debug_tree"/}: names $folder, not a folder of the source tree" ;;
        *) fail "${debug#"$debug_tree"/}: names $folder" ;;
      esac
    done
  done < <(find "$debug_tree" -name '*.debug' -print0)
done

# --- The documents: each link in a shipped Markdown page but the changelog
# (whose entries tell of the source tree too) leads to a shipped file or to a
# heading of the page, and no page names a file of a source folder that the
# archive does not hold.
slugs() { sed -n 's/^#\{1,6\} //p' "$1" | tr 'A-Z' 'a-z' | sed -E 's/[^a-z0-9 _-]//g; s/ /-/g'; }
top_folders=$(git -C "$source_dir" ls-files | sed -n 's|/.*||p' | sort -u | grep -vx include)
for platform in linux-i386 windows-i686; do
  top=$(tree "irisfan-$version-$platform")
  while IFS= read -r -d '' page; do
    name=${page#"$top"/} folder=$(dirname "$page")
    for target in $(grep -oE '\]\([^)]+\)' "$page" | sed -E 's/^\]\(//; s/\)$//'); do
      case "$target" in
        *://*) fail "$name links out of the archive, to $target" ;;
        '#'*) slugs "$page" | grep -qxF "${target#\#}" || fail "$name links to $target, no heading of it" ;;
        *) [ -f "$folder/${target%%#*}" ] || fail "$name links to $target, which the archive does not hold" ;;
      esac
    done
    for source in $top_folders; do
      for mention in $(grep -oE "(^|[^A-Za-z0-9_./-])$source/[A-Za-z0-9_./-]*" "$page" | sed -E "s|^.*($source/)|\1|"); do
        [ -e "$folder/$mention" ] || [ -e "$top/$mention" ] ||
          fail "$name names $mention, which the archive does not hold"
      done
    done
  done < <(find "$top/share/doc" -name '*.md' ! -name CHANGELOG.md -print0)
done

# --- The plug-in: exactly the contract's five exports, nothing needed but the
# C library in versions every glibc from 2.1.3 on has (KERNEL32.dll on
# Windows), and the test build's bits.
contract_exports=$(sed -n 's/^IRISFAN_EXPORT .* IRISFAN_CALL \([A-Za-z_]*\)(.*/\1/p' \
  "$(tree "$linux")/include/irisfan/irisfan.h" | sort | tr '\n' ' ')
[ "$(wc -w <<<"$contract_exports")" -eq 5 ] || fail "the contract declares $contract_exports"
so=$(tree "$linux")/lib/irisfan/irisfan.so
dll=$(tree "$windows")/lib/irisfan/irisfan.dll
exports=$(nm -D --defined-only "$so" | awk '{print $3}' | sort | tr '\n' ' ')
[ "$exports" = "$contract_exports" ] || fail "irisfan.so exports $exports"
bash "$here/check_linux_linkage.sh" plugin "$so" || fail "irisfan.so asks more of the system than it may"
pe_headers=$(i686-w64-mingw32-objdump -p "$dll")
exports=$(awk '/^\[Ordinal\/Name Pointer\] Table/ {t = 1; next} t && /^\t\[/ {print $NF} t && !/^\t\[/ {t = 0}' \
  <<<"$pe_headers" | sort | tr '\n' ' ')
[ "$exports" = "$contract_exports" ] || fail "irisfan.dll exports $exports"
imports=$(sed -n 's/^\tDLL Name: //p' <<<"$pe_headers" | tr '\n' ' ')
[ "$imports" = "KERNEL32.dll " ] || fail "irisfan.dll imports $imports"
# The functions every 32-bit Windows has, as the README's Install section
# names them for the oldest Windows the DLL runs on.
functions=$(awk '/DLL Name:/ {dll = 1; next} dll && NF == 3 && $1 ~ /^[0-9a-f]+$/ {print $3}' \
  <<<"$pe_headers" | sort | tr '\n' ' ')
[ "$functions" = "GetLastError GetModuleHandleA GetProcAddress GetStdHandle WriteFile " ] ||
  fail "irisfan.dll imports $functions, not the five the README names"
bash "$source_dir/tests/plugin/compare_bits.sh" \
  "$linux_build/irisfan-bits" "$linux_build/irisfan.so" "$linux_build/irisfan-bits" "$so" ||
  fail "the unpacked irisfan.so gives other bits than the built one"
bash "$source_dir/tests/plugin/compare_bits.sh" \
  "$linux_build/irisfan-bits" "$linux_build/irisfan.so" "$windows_build/irisfan-bits.exe" "$dll" \
  "${runner[@]}" || fail "the unpacked irisfan.dll gives other bits than the built irisfan.so"

# --- The Windows programs are large-address-aware and in UTF-8.
bash "$here/check_windows_programs.sh" "$(tree "$windows")"/bin/*.exe ||
  fail "the Windows programs lack their flag or their manifest"

# --- The Linux programs need the C library, nothing else (libm, libdl and
# libpthread are parts of it), ask it for no symbol newer than their floor,
# and are hardened.
for program in "$(tree "$linux")"/bin/*; do
  name=$(basename "$program")
  needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' |
    grep -vxE 'lib(c|m|dl|pthread)\.so\.[0-9]|ld-linux\.so\.2')
  [ -z "$needed" ] || fail "$name needs $(echo $needed)"
  bash "$here/check_linux_linkage.sh" program "$program" "$(tree "$linux-debug")/bin/$name.debug" ||
    fail "$name asks more of the system than it may, or is not hardened"
done

# --- The unpacked plug-in and programs on Debian 11's C library, glibc 2.31,
# kept where the test build's ctest keeps it.
bash "$here/check_old_glibc.sh" "$source_dir/build/debian-11-i386" "$source_dir" "$so" \
  "$(tree "$linux")"/bin/* || fail "the unpacked Linux files do not work on an old C library"

# --- The programs, run from a folder of their own: --version, irisfan-glass
# as the test build's, and irisfan-prism with its defaults, which must find
# the unpacked plug-in and write the test build's picture and table.
run() { # FOLDER PROGRAM ARGUMENT... (with the runner for a .exe)
  local folder=$1 program=$2
  shift 2
  mkdir -p "$folder"
  case "$program" in
    *.exe) (cd "$folder" && "${runner[@]}" "$program" "$@") | tr -d '\r' ;;
    *) (cd "$folder" && "$program" "$@") ;;
  esac
}
# What may differ between runs: the library's path, the time taken, and the
# threads, one for each core the process may use when it starts.
table() {
  sed -E -e '1s/^irisfan-prism: .*, version /irisfan-prism: LIBRARY, version /' \
    -e '$s/ in [0-9.]+ s on [0-9]+ threads?$/ in - s on - threads/' "$1"
}
mkdir "$work/reference"
run "$work/reference" "$linux_build/irisfan-prism" >"$work/reference/stdout" ||
  fail "the test build's irisfan-prism failed"
[ "$(wc -l <"$work/reference/stdout")" -gt 20 ] || fail "the test build's irisfan-prism printed no table"
[ "$(head -c 8 "$work/reference/prism.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
  fail "the test build's irisfan-prism wrote no PNG"
run "$work/reference" "$linux_build/irisfan-glass" crown >"$work/reference/glass" ||
  fail "the test build's irisfan-glass failed"

for program in "$(tree "$linux")/bin/irisfan-prism" "$(tree "$windows")/bin/irisfan-prism.exe"; do
  name=$(basename "$program")
  folder=$work/run-$name
  if ! run "$folder" "$program" >"$work/stdout"; then
    fail "$name with its defaults failed"
    continue
  fi
  mv "$work/stdout" "$folder/stdout"
  # Named by its plain path, in the platform's separators and without "..".
  first=$(head -n 1 "$folder/stdout")
  grep -qE '(/lib/irisfan/irisfan\.so|\\lib\\irisfan\\irisfan\.dll), version 1$' <<<"$first" &&
    ! grep -qE '[/\\]\.\.[/\\]' <<<"$first" ||
    fail "$name did not load the unpacked plug-in by its plain path: $first"
  cmp -s "$work/reference/prism.png" "$folder/prism.png" ||
    fail "$name wrote another picture than the test build's irisfan-prism"
  diff <(table "$work/reference/stdout") <(table "$folder/stdout") >"$work/diff" ||
    fail "$name printed another table than the test build's irisfan-prism:
$(head -20 "$work/diff")"
done

for program in "$(tree "$linux")"/bin/* "$(tree "$windows")"/bin/*; do
  name=$(basename "$program" .exe)
  [ "$(run "$work/version" "$program" --version)" = "$name $version" ] ||
    fail "$(basename "$program") --version does not print \"$name $version\""
done
for program in "$(tree "$linux")/bin/irisfan-glass" "$(tree "$windows")/bin/irisfan-glass.exe"; do
  run "$work/glass" "$program" crown | cmp -s - "$work/reference/glass" ||
    fail "$(basename "$program") crown printed another table than the test build's"
done

# Without the plug-in beside it or in the tree, the program says where it
# looked.
mkdir "$work/alone"
cp "$(tree "$linux")/bin/irisfan-prism" "$work/alone/"
message=$(cd "$work/alone" && ./irisfan-prism 2>&1 >/dev/null)
[ $? -eq 1 ] && grep -qF "$work/alone/irisfan.so" <<<"$message" &&
  grep -qF "$work/lib/irisfan/irisfan.so" <<<"$message" ||
  fail "irisfan-prism without a plug-in: exit status or message wrong: $message"

# --- No shipped file, debug files included, names a folder of the build
# machine: the source tree, or a build tree in it or elsewhere.
roots=("$source_dir")
for build in "$source_dir"/build/*; do
  roots+=("$(realpath "$build")")
done
for root in $(printf '%s\n' "${roots[@]}" | sort -u); do
  hits=$(grep -rlaF "$root" "$work"/irisfan-*/)
  [ -z "$hits" ] || fail "these files name $root: $(echo $hits)"
done

if [ $status -eq 0 ]; then
  echo "check_archives: the four archives of $version unpack to their layout; stripped binaries" \
    "linked to their debug files; the same bits, picture and table as the test builds; no" \
    "folder of this machine in any file"
fi
exit $status
