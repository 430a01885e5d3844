#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Builds one preset (scripts/build) and runs its ctest, with as many tests at
# once as there are cores: the Windows suite and the sanitizers' suite.
#
#   run_preset.sh PRESET
set -euo pipefail
cd "$(dirname "$0")/../.."
bash scripts/build "$1"
ctest --preset "$1" -j "$(nproc)"
