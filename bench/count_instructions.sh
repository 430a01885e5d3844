#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Counts the instructions per photon spent in the library's own code (the host
# functions' bodies excluded) under callgrind, for irisfan.so, the two floors
# and the oracle (the rules written the plain way), and checks irisfan.so
# against its budget. Exits non-zero when a limit is exceeded. Instruction
# counts repeat from run to run; times do not.
#
#   bench/count_instructions.sh [BUILD_DIR] [PHOTONS]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../build/linux-i386}"
photons="${2:-10000}"

# The budget, per photon.
white_budget=200          # a white photon, no connection, a single state
coloured_budget=120       # a coloured photon, a single state
chain_level_budget=10     # each further state of the chain, white
binding_budget=2          # per host call once bound: one load and one test

counter="$build/bench/irisfan-photon-count"
libraries=("$build/irisfan.so" "$build/bench/irisfan-null-shader.so"
           "$build/bench/irisfan-host-calls-floor.so" "$build/tests/irisfan-oracle.so")
for f in "$counter" "${libraries[@]}"; do
  [ -e "$f" ] || { echo "count_instructions: $f is missing; build first" >&2; exit 2; }
done
command -v valgrind >/dev/null || { echo "count_instructions: valgrind is missing" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The dump of one kind of photon, found by the name the counter gave it.
dump_of() {  # LIBRARY_NAME KIND
  grep -l -x "desc: Trigger: Client Request: $2" "$work/$1".out.* | head -n 1
}

# Own instructions per photon, and those of them that the debug line
# information places in the loads of the stored addresses (the atomic header),
# one decimal: what the binding adds to a call. The wrappers' own lines
# (plugin/host_calls.h) also carry the pushes of the call's arguments, which
# any call makes, so they are not counted. Line information follows the
# compiler's scheduling, so an instruction moved next to a load may count
# with it.
per_photon() {  # LIBRARY_NAME KIND -> "OWN BINDING"
  awk -v object="$1" -v 'file=/atomic_base\.h$' \
    -f "$here/callgrind_self_cost.awk" "$(dump_of "$1" "$2")" |
    awk -v n="$photons" '{ printf "%.1f %.1f\n", $1 / n, $2 / n }'
}

for lib in "${libraries[@]}"; do
  name="$(basename "$lib")"
  valgrind --tool=callgrind --dump-instr=no --callgrind-out-file="$work/$name.out" \
    "$counter" "$lib" "$photons" >"$work/$name.log" 2>&1 ||
    { cat "$work/$name.log" >&2; echo "count_instructions: callgrind failed on $name" >&2; exit 1; }
done

read -r white white_binding < <(per_photon irisfan.so white)
read -r coloured _ < <(per_photon irisfan.so coloured)
read -r chain4 _ < <(per_photon irisfan.so white-chain-4)
read -r chain16 _ < <(per_photon irisfan.so white-chain-16)
read -r connected _ < <(per_photon irisfan.so white-connected)
read -r null_white _ < <(per_photon irisfan-null-shader.so white)
read -r floor_white _ < <(per_photon irisfan-host-calls-floor.so white)
read -r oracle_white _ < <(per_photon irisfan-oracle.so white)
read -r oracle_coloured _ < <(per_photon irisfan-oracle.so coloured)

# No instruction found means the dumps did not name the library as expected
# (a renamed or linked file): a count of nothing must not pass as a budget met.
for count in "$white" "$coloured" "$chain4" "$chain16" "$connected" "$null_white" "$floor_white" \
  "$oracle_white" "$oracle_coloured"; do
  if awk -v c="$count" 'BEGIN { exit !(c <= 0) }'; then
    echo "count_instructions: no instruction of a library was found in a dump" >&2
    exit 2
  fi
done

# Each level past the fourth, so that entering and leaving the walk, which
# a single state skips, is not spread over the levels. A white photon makes
# three host calls.
chain_level="$(awk -v a="$chain16" -v b="$chain4" 'BEGIN { printf "%.1f", (a - b) / 12 }')"
binding_call="$(awk -v a="$white_binding" 'BEGIN { printf "%.1f", a / 3 }')"

status=0
check() {  # LABEL VALUE BUDGET
  local verdict=ok
  if awk -v v="$2" -v b="$3" 'BEGIN { exit !(v > b) }'; then verdict="OVER BUDGET"; status=1; fi
  printf '  %-34s %8s   budget %4s   %s\n' "$1" "$2" "$3" "$verdict"
}
info() {  # LABEL VALUE
  printf '  %-34s %8s\n' "$1" "$2"
}

echo "instructions per photon in the library's own code, $photons photons each:"
check "irisfan white" "$white" "$white_budget"
check "irisfan coloured" "$coloured" "$coloured_budget"
check "irisfan each further chain level" "$chain_level" "$chain_level_budget"
check "irisfan binding per host call" "$binding_call" "$binding_budget"
info "irisfan white, chain of 4" "$chain4"
info "irisfan white, chain of 16" "$chain16"
info "irisfan white, five connected" "$connected"
info "null shader" "$null_white"
info "host-calls floor" "$floor_white"
info "oracle white" "$oracle_white"
info "oracle coloured" "$oracle_coloured"

# Nothing in the library may take a lock or make an atomic read-modify-write
# (`xchg %ax,%ax` is a two-byte no-op that pads between functions).
locked="$(objdump -d --no-show-raw-insn "$build/irisfan.so" | grep -v -E "xchg +%ax,%ax$" |
  grep -E -c '\s(lock|xchg|cmpxchg|xadd)' || true)"
if [ "$locked" -ne 0 ]; then
  echo "  irisfan.so has $locked locked or exchanging instructions   OVER BUDGET"
  status=1
else
  echo "  irisfan.so has no locked or exchanging instruction   ok"
fi
exit "$status"
