#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# The release archives as a user gets them: scripts/package writes them to
# dist/, and tests/release/check_archives.sh unpacks and checks each against
# the test builds, which come first (no-ops when up to date).
set -euo pipefail
cd "$(dirname "$0")/../.."
bash scripts/build linux-i386
bash scripts/build windows-i686
bash scripts/package
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/linux-i386-release/CMakeCache.txt)
# wine as the Windows test build runs it, in that build's prefix.
bash tests/release/check_archives.sh "$version" dist build/linux-i386 build/windows-i686 . \
  cmake/wine.sh "$(pwd)/build/windows-i686/wineprefix"
