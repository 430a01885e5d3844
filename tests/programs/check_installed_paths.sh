#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# The scene programs laid out as installed, the plug-in and the built-in
# scenes reached from the programs' folder by a way up and down (bin/../lib):
# each program names the library it loaded, and irisfan-caustics the scene
# file it read, by the platform's plain path, with its own separator
# throughout and no "." or "..". On Linux that is the tree's path itself;
# under a RUNNER (wine), a Windows path of backslashes.
#
#   check_installed_paths.sh BINDIR PLUGINDIR SCENESDIR PRISM CAUSTICS LIBRARY SCENES [RUNNER...]
#
# BINDIR, PLUGINDIR and SCENESDIR are the install's folders, relative to its
# prefix; SCENES the folder of the built-in scenes' files.
set -uo pipefail
bin_dir=$1 plugin_dir=$2 scenes_dir=$3
prism=$(realpath "$4") caustics=$(realpath "$5") library=$(realpath "$6") scenes=$(realpath "$7")
shift 7
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

tree=$work/tree
mkdir -p "$tree/$bin_dir" "$tree/$plugin_dir" "$tree/$scenes_dir"
cp "$prism" "$caustics" "$tree/$bin_dir/"
cp "$library" "$tree/$plugin_dir/"
cp "$scenes"/prism.* "$tree/$scenes_dir/"

runner=("$@")
# Whether $1, printed for the tree's file $2, names it the platform's way.
names() {
  local printed=$1 file=$2
  if [ ${#runner[@]} -eq 0 ]; then
    [ "$printed" = "$tree/$file" ]
  else
    [[ $printed != */* && $printed != *\\.\\* && $printed != *\\..\\* &&
      $printed == *"\\${file//\//\\}" ]]
  fi
}

run() { # PROGRAM ARGUMENT...
  local program=$1
  shift
  (cd "$work" && "${runner[@]}" "$tree/$bin_dir/$(basename "$program")" "$@" --photons 1000 \
    --size 16x16 | tr -d '\r')
}
library_file=$plugin_dir/$(basename "$library")

out=$(run "$prism" --out picture.png) || fail "irisfan-prism failed in the installed tree"
line=$(head -n 1 <<<"$out")
loaded=${line#irisfan-prism: }
loaded=${loaded%, version *}
names "$loaded" "$library_file" || fail "irisfan-prism loaded '$loaded' (said '$line')"

out=$(run "$caustics" --out picture.png) || fail "irisfan-caustics failed in the installed tree"
line=$(head -n 1 <<<"$out")
loaded=${line#irisfan-caustics: }
loaded=${loaded%, version *}
names "$loaded" "$library_file" || fail "irisfan-caustics loaded '$loaded' (said '$line')"
line=$(sed -n 2p <<<"$out")
read_file=${line#scene }
read_file=${read_file%%: *}
names "$read_file" "$scenes_dir/prism.gltf" || fail "irisfan-caustics read '$read_file' (said '$line')"

# Without the plug-in, the message names both places the plain way.
rm "$tree/$plugin_dir/$(basename "$library")"
said=$(run "$prism" --out picture.png 2>&1 >"$work/table")
places=${said#*neither }
beside=${places%% nor *}
installed=${places#* nor }
installed=${installed%% can be opened*}
names "$beside" "$bin_dir/$(basename "$library")" && names "$installed" "$library_file" ||
  fail "irisfan-prism without its plug-in said '$said'"

[ $status -eq 0 ] && echo "installed as $bin_dir, $plugin_dir and $scenes_dir: each file named by its plain path"
exit $status
