#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# The release archives as a user gets them: scripts/package writes them to
# dist/, and check_archives.sh unpacks and checks each against the test
# builds: the given Linux one, and the Windows one, built first (a no-op when
# it is up to date).
#
#   check_packaged.sh LINUX_TEST_BUILD
set -euo pipefail
linux_build=$(realpath "$1")
cd "$(dirname "$0")/../.."
bash scripts/build windows-i686
bash scripts/package
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/linux-i386-release/CMakeCache.txt)
# wine as the Windows test build runs it, in that build's prefix.
bash tests/release/check_archives.sh "$version" dist "$linux_build" build/windows-i686 . \
  "$(pwd)/cmake/wine.sh" "$(pwd)/build/windows-i686/wineprefix"
