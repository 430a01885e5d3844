#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# The programs read and write paths in any language, whatever the system's
# code page: a scene in a folder named in two scripts, whose buffer's URI has
# an accented letter, the plug-in in such a folder, and outputs so named. Each
# run must give the same picture as the same run on plain names, and an
# output that is the scene's buffer is told from it by what it is.
#
#   check_unicode_paths.sh PRISM CAUSTICS GLASS PLUGIN SCENES_DIR [RUNNER...]
#
# RUNNER (for example wine with its environment) runs the programs.
set -uo pipefail
# Absolute, since the programs run in a folder of their own.
prism=$(realpath "$1") caustics=$(realpath "$2") glass=$(realpath "$3") plugin=$(realpath "$4")
scenes=$(realpath "$5")
shift 5
runner=("$@")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

run() { # NAME PROGRAM ARGUMENT...
  local name=$1
  shift
  (cd "$work" && "${runner[@]}" "$@" >"$work/stdout" 2>"$work/stderr") ||
    fail "$name: exit $?: $(tr -d '\r' <"$work/stderr" | head -n 3)"
}

same_bytes() { # NAME FILE FILE
  if [ ! -s "$work/$2" ]; then
    fail "$1: $2 was not written"
  elif ! cmp -s "$work/$2" "$work/$3"; then
    fail "$1: $2 differs from $3"
  fi
}

folder="dossier é 漢"
library_folder="bibliothèque 漢"
mkdir -p "$work/$folder" "$work/plain" "$work/$library_folder"
cp "$scenes/prism.bin" "$work/$folder/données.bin"
sed 's/"uri": "prism.bin"/"uri": "données.bin"/' "$scenes/prism.gltf" >"$work/$folder/scène 漢.gltf"
grep -q 'données.bin' "$work/$folder/scène 漢.gltf" || fail "the scene's buffer URI was not renamed"
cp "$scenes/prism.bin" "$scenes/prism.gltf" "$work/plain/"
cp "$plugin" "$work/$library_folder/"
plugin_name=$(basename "$plugin")

scene_run=(--photons 2000 --size 32x18 --threads 1 --quiet)
run "irisfan-caustics, plain names" "$caustics" plain/prism.gltf "${scene_run[@]}" \
  --out plain.png --json plain.json
run "irisfan-caustics, named in any language" "$caustics" "$folder/scène 漢.gltf" \
  "${scene_run[@]}" --library "$library_folder/$plugin_name" --out "$folder/漢.png" \
  --json "$folder/é 漢.json"
same_bytes irisfan-caustics "$folder/漢.png" plain.png
[ -s "$work/$folder/é 漢.json" ] || fail "irisfan-caustics: the JSON was not written"

# An output that is a file the scene reads, by another spelling, is refused
# and the file kept.
cp "$work/$folder/données.bin" "$work/kept.bin"
(cd "$work" && "${runner[@]}" "$caustics" "$folder/scène 漢.gltf" "${scene_run[@]}" \
  --out "$folder/./données.bin" >"$work/stdout" 2>"$work/stderr")
code=$?
[ $code -eq 2 ] || fail "irisfan-caustics --out on the scene's buffer: exit $code, not 2"
grep -q 'which the scene is read from' "$work/stderr" ||
  fail "irisfan-caustics --out on the scene's buffer said: $(tr -d '\r' <"$work/stderr")"
cmp -s "$work/$folder/données.bin" "$work/kept.bin" || fail "the scene's buffer was overwritten"

run "irisfan-prism, plain names" "$prism" "${scene_run[@]}" --out plain-prism.png
run "irisfan-prism, named in any language" "$prism" "${scene_run[@]}" \
  --library "$library_folder/$plugin_name" --out "漢 prism.png" --json "é 漢.json"
same_bytes irisfan-prism "漢 prism.png" plain-prism.png
[ -s "$work/é 漢.json" ] || fail "irisfan-prism: the JSON was not written"

run "irisfan-glass, plain names" "$glass" --gltf plain/prism.gltf
cp "$work/stdout" "$work/plain-glass.txt"
run "irisfan-glass, named in any language" "$glass" --gltf "$folder/scène 漢.gltf"
# The table names the file; the rest is the same.
diff <(sed 's|plain/prism.gltf|FILE|' "$work/plain-glass.txt") \
  <(sed "s|$folder/scène 漢.gltf|FILE|" "$work/stdout") >/dev/null ||
  fail "irisfan-glass: the table differs: $(head -n 3 "$work/stdout")"

[ $status -eq 0 ] && echo "the three programs read and write paths in any language"
exit $status
