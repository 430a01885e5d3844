#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# The same commit packaged twice, from two clones in different folders, gives
# the same archives byte for byte (scripts/check-reproducible).
set -euo pipefail
cd "$(dirname "$0")/../.."
bash scripts/check-reproducible
