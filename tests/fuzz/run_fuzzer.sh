#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Runs one fuzzer of the preset linux-i386-fuzz (clang, 32-bit, libFuzzer with
# AddressSanitizer and UBSan in the library and the fuzzing host alike):
# first every input of its committed corpus, then about 60 seconds of new
# ones. A finding (a broken rule, a written host record, a crash, a sanitizer
# report) stops it with a non-zero status and leaves the input in
# build/linux-i386-fuzz/findings/.
#
#   run_fuzzer.sh FUZZER_TARGET CORPUS_DIR... [-FLAG=VALUE...]
#
# Each further argument goes to libFuzzer as it is: a folder of seeds, or a
# flag of its own (a dictionary, an input's greatest length).
set -euo pipefail
cd "$(dirname "$0")/../.."
fuzzer=$1
shift
# Fuzzers may run side by side (tests/suites); their one build tree is built
# by one of them at a time.
mkdir -p build
flock build/linux-i386-fuzz.lock bash scripts/build linux-i386-fuzz --target "$fuzzer"
findings=build/linux-i386-fuzz/findings
mkdir -p "$findings"
new_inputs=$(mktemp -d)
trap 'rm -rf "$new_inputs"' EXIT
export ASAN_OPTIONS=abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1
# New inputs go to the first folder, so the committed corpus stays as it is.
"build/linux-i386-fuzz/$fuzzer" -max_total_time="${IRISFAN_FUZZ_SECONDS:-60}" -timeout=10 \
  -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings/" "$new_inputs" "$@" 2>&1 |
  grep -vE '^#[0-9]+[[:space:]]+(NEW|REDUCE|pulse)|NEW_FUNC'
