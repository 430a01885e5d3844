#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# The linux-i386 build under valgrind (x86):
# - memcheck over the whole behavioural suite and the threaded driver: no
#   invalid read or write, no jump on an undefined value, and no undefined byte
#   handed to the host (the stand-in host checks each record it receives);
# - the race detector DRD over the driver: eight threads send photons while
#   another hands the module handle over again and again. Only the binding's
#   atomic accesses are suppressed (tests/plugin/binding_atomics.supp says
#   why); any other report, a photon not sent on exactly once, or a crash
#   fails the run.
# The differential test (tests/oracle) is not run here: its million photons
# would take many minutes under memcheck, and the behavioural suite drives
# the same paths of the library.
set -euo pipefail
cd "$(dirname "$0")/../.."
bash scripts/build linux-i386
build=build/linux-i386/tests/plugin

echo "-- memcheck: behavioural suite"
valgrind --tool=memcheck --error-exitcode=1 --track-origins=yes -q \
  "$build/irisfan_tests" --gtest_brief=1
echo "-- memcheck: threaded driver"
valgrind --tool=memcheck --error-exitcode=1 --track-origins=yes -q \
  "$build/irisfan-race-driver" 500
echo "-- drd: threaded driver"
valgrind --tool=drd --error-exitcode=1 -q --suppressions=tests/plugin/binding_atomics.supp \
  "$build/irisfan-race-driver" 2000
