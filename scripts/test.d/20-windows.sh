#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# The Windows suite: irisfan.dll cross-built with MinGW (preset windows-i686)
# and its tests run under wine. The Linux build comes first (a no-op when it is
# up to date), since one test compares the two libraries bit for bit.
set -euo pipefail
cd "$(dirname "$0")/../.."
bash scripts/build linux-i386
bash scripts/build windows-i686
ctest --preset windows-i686
