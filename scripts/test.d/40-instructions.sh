#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# The per-photon instruction budget, counted under callgrind: fails when the
# library spends more than its budget on a white or coloured photon, on each
# further state of a chain, or in the binding.
set -euo pipefail
cd "$(dirname "$0")/../.."
bash scripts/build linux-i386
bash bench/count_instructions.sh build/linux-i386
