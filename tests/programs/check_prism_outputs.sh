#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# irisfan-prism's outputs never clobber what sits at their paths: a device, a
# FIFO or standard output is written straight through, a symlink is followed
# and stays, a replaced file keeps its mode, owner and hard links, any name
# the file system takes works, and an interrupted run leaves no temporary
# file. Run as the user the test runs as and, when that is root, again as
# nobody. Every file, link, FIFO and device node is made in a temporary
# folder; the machine's own devices are never written.
set -uo pipefail
prism="$1"
umask 022
work=$(mktemp -d)
chmod 755 "$work"
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL ($who): $*" >&2; status=1; }
kind() { stat -c '%F %a %U' "$1"; }
inode() { stat -c '%i' "$1"; }
is_png() { [ "$(head -c 8 "$1" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ]; }

# The outputs' cases, as the user that `$as` runs commands as. Devices come
# from `make_device`, which needs root's powers; without them those cases are
# skipped.
outputs_as() {
  local d="$work/$who"
  mkdir "$d"
  [ -n "$as" ] && chown nobody:nogroup "$d"
  run() { $as "$prism" --photons 1000 --size 16x16 --quiet "$@"; }
  as_user() { $as "$@"; }

  # A new name, and a name of 250 characters: the temporary name is short.
  run --out "$d/new.png" || fail "new name"
  is_png "$d/new.png" && [ "$(kind "$d/new.png")" = "regular file 644 $user" ] ||
    fail "new name: $(kind "$d/new.png")"
  local long
  long="$d/$(printf 'n%.0s' $(seq 246)).png"
  run --out "$long" || fail "a 250-character name"
  is_png "$long" || fail "a 250-character name was not written"

  # A name that starts with a dash, given as ./-name.
  (cd "$d" && run --out ./-dash.png) && is_png "$d/-dash.png" || fail "--out ./-dash.png"

  # A regular file keeps its mode; hard links stay one file.
  as_user sh -c "echo old >'$d/private'; chmod 600 '$d/private'"
  run --out "$d/private" || fail "private file"
  is_png "$d/private" && [ "$(kind "$d/private")" = "regular file 600 $user" ] ||
    fail "private file: $(kind "$d/private")"
  as_user sh -c "echo old >'$d/linked'; ln '$d/linked' '$d/other-name'"
  run --out "$d/linked" || fail "hard-linked file"
  is_png "$d/other-name" && [ "$(inode "$d/linked")" = "$(inode "$d/other-name")" ] ||
    fail "hard link broken or its other name not written"

  # A symlink stays, and its target in another folder is written; so is
  # the target of a dangling one.
  as_user sh -c "mkdir '$d/elsewhere'; echo old >'$d/elsewhere/target.png';
    ln -s elsewhere/target.png '$d/link'; ln -s ../elsewhere/made.png '$d/elsewhere/dangling'"
  run --out "$d/link" || fail "symlink"
  [ -L "$d/link" ] && is_png "$d/elsewhere/target.png" || fail "symlink replaced or not followed"
  run --out "$d/elsewhere/dangling" || fail "dangling symlink"
  [ -L "$d/elsewhere/dangling" ] && is_png "$d/elsewhere/made.png" ||
    fail "dangling symlink replaced, or its target not made"

  # A FIFO is written through to its reader.
  as_user mkfifo "$d/fifo"
  as_user timeout 20 sh -c "cat '$d/fifo' >'$d/from-fifo'" &
  local reader=$!
  run --out "$d/fifo" || fail "FIFO"
  wait $reader
  [ -p "$d/fifo" ] && is_png "$d/from-fifo" || fail "FIFO replaced, or its reader got no picture"

  # Devices like the null and the full device, made here.
  if make_device "$d/null" 3 && make_device "$d/full" 7; then
    run --out "$d/null" || fail "null-like device"
    # A device overwrites nothing: both outputs may go to one, standard
    # output there too.
    run --out "$d/null" --json "$d/null" >"$d/null" || fail "both outputs to one device"
    [ "$(kind "$d/null")" = "character special file 666 root" ] || fail "device: $(kind "$d/null")"
    local err
    err=$(run --out "$d/full" 2>&1)
    [ $? -ne 0 ] || fail "full device: exit status 0"
    grep -qF -- "--out \"$d/full\": cannot write: No space left on device" <<<"$err" ||
      fail "full device: said '$err'"
    [ "$(kind "$d/full")" = "character special file 666 root" ] || fail "device: $(kind "$d/full")"
  else
    echo "note ($who): no device nodes can be made here; the device cases are skipped"
  fi

  # Standard output, as - and as a link like /dev/stdout (made here: a faulty
  # build must not replace the machine's), whether it is a pipe or a file the
  # shell opened; the table moves to standard error.
  $as "$prism" --photons 1000 --size 16x16 --out - 2>"$d/table.txt" >"$d/piped.png" ||
    fail "--out -"
  is_png "$d/piped.png" || fail "--out -: no picture on standard output"
  grep -q 'landed on the screen: 1000' "$d/table.txt" || fail "--out -: no table on standard error"
  as_user ln -s /proc/self/fd/1 "$d/stdout"
  as_user touch "$d/shell.json"
  local before
  before=$(inode "$d/shell.json")
  $as "$prism" --photons 1000 --size 16x16 --quiet --out "$d/a.png" --json "$d/stdout" \
    >"$d/shell.json" || fail "--json /dev/stdout into a file"
  [ -L "$d/stdout" ] && [ "$(inode "$d/shell.json")" = "$before" ] && jq -e '.photons == 1000' "$d/shell.json" >/dev/null ||
    fail "--json /dev/stdout: the shell's file was replaced or holds no JSON"
  $as "$prism" --photons 1000 --size 16x16 --quiet --out "$d/a.png" --json "$d/stdout" |
    jq -e '.photons == 1000' >/dev/null || fail "--json /dev/stdout into a pipe"

  # A folder is refused.
  as_user mkdir "$d/folder.png"
  err=$(run --out "$d/folder.png" 2>&1) && fail "a folder as --out: exit status 0"
  grep -qF 'cannot write: Is a directory' <<<"$err" || fail "a folder as --out: said '$err'"

  # One file for both outputs is refused before any work, however it is
  # spelt: the same name, another path to it, a link to it, or standard
  # output twice. The file is left as it was.
  as_user sh -c "echo old >'$d/both'; ln -s both '$d/both-link'; ln '$d/both' '$d/both-hard'"
  for pair in "$d/both|$d/both" "$d/both|$d/../$who/both" "$d/both|$d/both-link" \
    "$d/both-hard|$d/both" "$d/new-both|$d/./new-both" "-|$d/stdout"; do
    err=$(run --out "${pair%%|*}" --json "${pair#*|}" 2>&1 >/dev/null)
    code=$?
    [ $code -eq 2 ] && grep -qF -- "are the same file" <<<"$err" ||
      fail "one file for both outputs ($pair): status $code, said '$err'"
  done
  [ "$(cat "$d/both")" = old ] && [ ! -e "$d/new-both" ] ||
    fail "a refused run changed the file it was given twice"

  owner_cases

  # Nothing temporary is left anywhere.
  local left
  left=$(find "$work" -name '.irisfan-*')
  [ -z "$left" ] || fail "temporary files left: $left"
}

# As root: a file of another owner is replaced and keeps its owner.
owner_cases_as_root() {
  local d="$work/$who"
  echo old >"$d/theirs.png"
  chown nobody:nogroup "$d/theirs.png"
  chmod 640 "$d/theirs.png"
  run --out "$d/theirs.png" || fail "another owner's file"
  is_png "$d/theirs.png" && [ "$(kind "$d/theirs.png")" = "regular file 640 nobody" ] ||
    fail "another owner's file: $(kind "$d/theirs.png")"
}

# As nobody: a file it may write but not replace (another owner's, or in a
# folder it cannot write) is written in place; a new name in that folder is
# refused.
owner_cases_as_nobody() {
  local d="$work/$who"
  echo old >"$d/roots.png"
  chmod 666 "$d/roots.png"
  local before
  before=$(inode "$d/roots.png")
  run --out "$d/roots.png" || fail "root's writable file"
  is_png "$d/roots.png" && [ "$(inode "$d/roots.png")" = "$before" ] &&
    [ "$(kind "$d/roots.png")" = "regular file 666 root" ] ||
    fail "root's writable file: $(kind "$d/roots.png")"
  mkdir "$d/closed"
  echo old >"$d/closed/open.png"
  chown nobody:nogroup "$d/closed/open.png"
  run --out "$d/closed/open.png" || fail "a writable file in a closed folder"
  is_png "$d/closed/open.png" || fail "a writable file in a closed folder was not written"
  local err
  err=$(run --out "$d/closed/new.png" 2>&1) && fail "a new name in a closed folder: exit status 0"
  grep -qF 'cannot write: Permission denied' <<<"$err" ||
    fail "a new name in a closed folder: said '$err'"
}

make_device() {
  [ "$(id -u)" = 0 ] && mknod -m 666 "$1" c 1 "$2" 2>/dev/null
}

who="$(id -un)"
user="$who"
as=""
if [ "$(id -u)" = 0 ]; then
  owner_cases() { owner_cases_as_root; }
else
  owner_cases() { :; }
fi
outputs_as
if [ "$(id -u)" = 0 ]; then
  # nobody may not reach the build tree (a checkout in a private home folder):
  # it runs copies of the program and of the plug-in beside it.
  mkdir "$work/bin"
  cp "$prism" "$(dirname "$prism")/irisfan.so" "$work/bin/"
  prism="$work/bin/$(basename "$prism")"
  who=nobody
  user=nobody
  as="setpriv --reuid=nobody --regid=nogroup --clear-groups"
  owner_cases() { owner_cases_as_nobody; }
  outputs_as
fi

# --- An interrupted run removes its temporary files and ends by the signal.
who="$(id -un)"
set -m  # background runs get the signals a foreground run would
ulimit -c 0  # SIGQUIT's default action would leave a core file
for signal in INT TERM HUP QUIT; do
  d="$work/signal-$signal"
  mkdir "$d"
  "$prism" --photons 1000000000 --threads 1 --quiet --out "$d/out.png" --json "$d/out.json" &
  pid=$!
  for _ in $(seq 200); do
    [ "$(find "$d" -name '.irisfan-*' | wc -l)" -eq 2 ] && break
    sleep 0.05
  done
  [ "$(find "$d" -name '.irisfan-*' | wc -l)" -eq 2 ] || fail "SIG$signal: no temporary files"
  kill -s "$signal" $pid
  wait $pid
  code=$?
  [ $code -eq $((128 + $(kill -l "$signal"))) ] || fail "SIG$signal: exit status $code"
  [ -z "$(ls -A "$d")" ] || fail "SIG$signal: left $(ls -A "$d")"
done

# A reader that has gone: SIGPIPE on writing the picture to standard output.
d="$work/signal-PIPE"
mkdir "$d"
"$prism" --photons 300000 --quiet --out - --json "$d/out.json" | true
code=${PIPESTATUS[0]}
[ $code -eq $((128 + $(kill -l PIPE))) ] || fail "SIGPIPE: exit status $code"
[ -z "$(ls -A "$d")" ] || fail "SIGPIPE: left $(ls -A "$d")"

[ $status -eq 0 ] && echo "irisfan-prism: outputs never clobber, interrupted runs leave nothing"
exit $status
