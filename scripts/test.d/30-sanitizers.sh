#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# The whole suite again, with the library, the stand-in host and the tests
# built for AddressSanitizer and UndefinedBehaviorSanitizer (float-to-integer
# casts included). Any report aborts its test, and so fails the run.
set -euo pipefail
cd "$(dirname "$0")/../.."
bash scripts/build linux-i386-sanitize
ASAN_OPTIONS=abort_on_error=1:detect_stack_use_after_return=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --preset linux-i386-sanitize
