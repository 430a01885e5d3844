#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# A write of standard output that fails is reported with the system's
# reason, exit status 1, by each program: standard output a file opened only
# for reading, a pipe with no reader, one whose reader leaves after the
# first line (the scene programs print their table's head before the run)
# and, as root, a full device (a node made here). On Linux the reasons are the C library's; under a RUNNER (wine) they
# are Windows's own, which end in "(error N)".
#
#   check_standard_output_failure.sh PRISM CAUSTICS GLASS [RUNNER...]
set -uo pipefail
# Absolute, since the programs run in a folder of their own.
prism=$(realpath "$1") caustics=$(realpath "$2") glass=$(realpath "$3")
shift 3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: $*" >&2; status=1; }
# The pipe's writes fail, not end the program.
trap '' PIPE

echo old >"$work/read-only"
mkfifo "$work/pipe"
sinks=(read-only pipe)
if [ "$(id -u)" = 0 ] && mknod -m 666 "$work/full" c 1 7; then
  sinks+=(full)
fi

# Runs the program with standard output to the sink $1.
run_to() {
  local sink=$1
  shift
  case $sink in
    read-only) "$@" 1<"$work/read-only" ;;
    # Opened for writing while the other end is held, which is then let go.
    pipe) (exec 3<>"$work/pipe" 4>"$work/pipe" 3<&- && exec "$@" 1>&4 4>&-) ;;
    pipe-left)
      "$@" | head -n 1 >"$work/first-line"
      return "${PIPESTATUS[0]}"
      ;;
    full) "$@" >"$work/full" ;;
  esac
}

declare -A sink_words=([read-only]="a file opened only for reading" [pipe]="a pipe with no reader"
  [pipe-left]="a pipe whose reader left" [full]="a full device")
declare -A linux_reason=([read-only]="Bad file descriptor" [pipe]="Broken pipe"
  [pipe-left]="Broken pipe" [full]="No space left on device")
# Each scene program's run takes long enough for the reader to leave.
for case in "irisfan-prism:$prism --photons 300000 --size 16x16 --out picture.png" \
  "irisfan-caustics:$caustics --photons 300000 --size 16x16 --out picture.png" \
  "irisfan-glass:$glass crown"; do
  name=${case%%:*}
  read -r -a command <<<"${case#*:}"
  these=("${sinks[@]}")
  [ "$name" = irisfan-glass ] || these+=(pipe-left)
  for sink in "${these[@]}"; do
    (cd "$work" && run_to "$sink" "$@" "${command[@]}" 2>"$work/err")
    code=$?
    said=$(tr -d '\r' <"$work/err" | tail -n 1)
    if [ $# -eq 0 ]; then
      expected="$name: cannot write standard output: ${linux_reason[$sink]}"
      [ "$said" = "$expected" ] || fail "$name to ${sink_words[$sink]} said '$said', not '$expected'"
    else
      [[ $said =~ ^"$name: cannot write standard output: ".+" (error "[0-9]+")"$ ]] ||
        fail "$name to ${sink_words[$sink]} said '$said', not the system's reason"
    fi
    [ $code -eq 1 ] || fail "$name to ${sink_words[$sink]}: exit status $code"
  done
done
[ $status -eq 0 ] && echo "each program reports a failed write of standard output to: ${sinks[*]}; the scene programs also to a pipe whose reader left"
exit $status
