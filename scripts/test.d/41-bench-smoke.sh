#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# A short run of every benchmark, to show that each loads its library and sends
# photons at every thread count. Timings this short are noise, so it prints no
# ratio and no verdict: those come from a measurement run with --ratios.
set -euo pipefail
cd "$(dirname "$0")/../.."
bash scripts/build linux-i386
build/linux-i386/bench/irisfan-bench --benchmark_min_time=0.002 --benchmark_color=false
