#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Renders the reference pictures of caustics_pictures_test.cpp again, with the
# given irisfan-caustics, after a change that is meant to change them:
#
#   update_caustics_pictures.sh IRISFAN_CAUSTICS
#
# The arguments are the test's own; look at each picture before committing it.
set -euo pipefail
program=$(realpath "$1")
cd "$(dirname "$0")/pictures"
# Every built-in scene: each glTF file the build put beside the program.
for file in "$(dirname "$program")"/share/irisfan/scenes/*.gltf; do
  scene=$(basename "$file" .gltf)
  "$program" "$scene" --size 160x90 --photons 100000 --threads 4 --quiet --out "caustics-$scene.png"
done
