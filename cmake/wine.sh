#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Runs a Windows program under wine the one way the project does, for the
# Windows build's tests (its CMAKE_CROSSCOMPILING_EMULATOR) and the archives'
# check alike: quietly, headless, in the given prefix, with no mono or gecko
# installer offered on first start. It becomes wine (exec), so that a signal
# sent to it reaches wine.
#
#   wine.sh PREFIX PROGRAM [ARGUMENT...]
set -euo pipefail
export WINEPREFIX="$1"
shift
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY=
exec wine "$@"
