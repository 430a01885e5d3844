#!/usr/bin/env bash
# Installs, from Debian's packages, whatever the build and the tests need and
# this machine lacks. Safe to run again: it does nothing when all is present.
set -euo pipefail

packages=(
  cmake g++ g++-multilib binutils
  libgtest-dev:i386 libgmock-dev:i386 googletest
  libbenchmark-dev:i386
  valgrind libc6-dbg:i386
  g++-mingw-w64-i686 wine wine32:i386
  libstb-dev
  # both programs' command lines (header-only, also for the Windows build)
  libcli11-dev
  # the prism program's command-line test reads its JSON with jq
  jq
  # the CIE 1931 colour matching functions the spectral reference is built from
  colord-data
  # clang's 32-bit runtimes (fuzzer, sanitizers) ship in the amd64 package;
  # its :i386 twin conflicts with g++-multilib.
  clang libclang-rt-14-dev
)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "install-deps: installing ${missing[*]}" >&2
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${sudo_cmd[@]}" dpkg --add-architecture i386
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
