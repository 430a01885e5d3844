#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Installs, from Debian's packages, what the given purposes need and this
# machine lacks, and nothing more. Safe to run again: it does nothing when all
# is present.
#
#   install-deps.sh [PURPOSE...]
#
#   linux    build the plug-in and the programs for Linux (linux-i386-release)
#   windows  build them for Windows (windows-i686-release)
#   package  build both and write the archives (scripts/package)
#   test     build everything and run every test (scripts/test); the default
#            (and the glTF validator, an npm package, into build/tools/, and
#            Debian 11's C library for the old-glibc check into build/)
set -euo pipefail

# What building the plug-in and the programs needs on any platform: the build
# tool, stb's PNG writer, CLI11 for the command lines and nanoflann for the
# photon map (all header-only, so the Windows build takes them too) and the
# CIE 1931 colour matching functions the spectral reference is built from;
# tinygltf and its JSON library (header-only too) for the 3-D scenes;
# tinyexr (header-only) for EXR pictures, and the zlib it compresses with,
# linked statically for each target.
common=(cmake make libstb-dev libcli11-dev libnanoflann-dev colord-data libtinygltf-dev
  nlohmann-json3-dev libtinyexr-dev)
# Draco's decoder for compressed glTF meshes, linked statically: Debian
# builds it for Linux only, so the Windows build goes without.
linux=("${common[@]}" g++ g++-multilib zlib1g-dev:i386 libdraco-dev:i386)
windows=("${common[@]}" g++-mingw-w64-i686 libz-mingw-w64-dev)
# Both builds, the stripping and debug links (binutils, and MinGW's binutils
# with its compiler), the commit's time (git) and the zip archive.
package=("${linux[@]}" "${windows[@]}" binutils git zip)
test=(
  "${package[@]}"
  libgtest-dev:i386 libgmock-dev:i386 googletest
  libbenchmark-dev:i386
  valgrind libc6-dbg:i386
  wine wine32:i386
  # the prism program's command-line test reads its JSON with jq
  jq
  # the archives' test unpacks the zip
  unzip
  # clang's 32-bit runtimes (fuzzer, sanitizers) ship in the amd64 package;
  # its :i386 twin conflicts with g++-multilib.
  clang libclang-rt-14-dev
)

[ $# -gt 0 ] || set -- test
packages=()
want_test_tools=0
for purpose in "$@"; do
  case "$purpose" in
    linux) packages+=("${linux[@]}") ;;
    windows) packages+=("${windows[@]}") ;;
    package) packages+=("${package[@]}") ;;
    test)
      packages+=("${test[@]}")
      want_test_tools=1
      ;;
    *)
      echo "install-deps: unknown purpose \"$purpose\" (linux, windows, package or test)" >&2
      exit 2
      ;;
  esac
done

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

missing=()
for p in $(printf '%s\n' "${packages[@]}" | sort -u); do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
# npm for the validator: Debian's, unless the machine's Node.js brings its own.
if [ "$want_test_tools" = 1 ] && ! command -v npm >/dev/null; then missing+=(npm); fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "install-deps: installing ${missing[*]}" >&2
  if printf '%s\n' "${missing[@]}" | grep -q ':i386$' &&
    ! dpkg --print-foreign-architectures | grep -qx i386; then
    "${sudo_cmd[@]}" dpkg --add-architecture i386
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The glTF validator that checks the built-in scenes (tests/scenes), at the
# version the test was written against, into the build tree; no lock file.
validator_version=2.0.0-dev.3.10
validator_dir="$(dirname "$0")/../build/tools/gltf-validator"
if [ "$want_test_tools" = 1 ] &&
  ! grep -qs "\"version\": \"$validator_version\"" \
    "$validator_dir/node_modules/gltf-validator/package.json"; then
  echo "install-deps: installing gltf-validator $validator_version" >&2
  mkdir -p "$validator_dir"
  npm install --prefix "$validator_dir" --no-package-lock --no-save --no-audit --no-fund \
    "gltf-validator@$validator_version" >&2
fi

# Debian 11's i386 C library, which the old-glibc check runs the Linux files
# on, fetched here so that no test itself runs apt or needs the network.
if [ "$want_test_tools" = 1 ]; then
  bash "$(dirname "$0")/fetch-old-glibc" "$(dirname "$0")/../build/debian-11-i386"
fi
