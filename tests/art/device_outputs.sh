#!/usr/bin/env bash
# The tools writing to devices, FIFOs and /dev/stdout, and reading a device:
# each is written through (or refused) and never replaced. Runs in a private
# mount namespace over a /dev of its own, so the real /dev is never touched;
# where that cannot be had (not root, no namespaces) the test is skipped.
#   device_outputs.sh <artc> <artpng or ""> <strip.txt> <kit folder>
set -u
skip() { echo "SKIP: $*"; exit 77; }
if [ "${1:-}" != --inside ]; then
  [ "$(id -u)" -eq 0 ] || skip "needs root for a private mount namespace (unshare -m)"
  command -v unshare >/dev/null || skip "unshare is not installed"
  unshare -m true 2>/dev/null || skip "mount namespaces are not available here"
  exec unshare -m --propagation private bash "$0" --inside "$@"
fi
shift
artc=$1 artpng=$2 strip=$3 kits=$4
page=$(dirname "$strip")/page1.txt
mount -t tmpfs art-test-dev /dev || skip "cannot mount a /dev of the test's own"
mknod -m 666 /dev/null c 1 3 && mknod -m 666 /dev/full c 1 7 && mknod -m 666 /dev/zero c 1 5 || skip "cannot make device nodes"
ln -s /proc/self/fd /dev/fd && ln -s /proc/self/fd/1 /dev/stdout
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() {  # <what> <condition...>
  local what=$1; shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}
is_device() { [ -c "$1" ] && [ ! -L "$1" ]; }

"$artc" compile "$strip" strip280 4 /dev/null 2>"$work/err"
check "compile to /dev/null: status 0" [ $? -eq 0 ]
check "/dev/null is still a device" is_device /dev/null

"$artc" compile "$strip" strip280 4 /dev/full 2>"$work/err"
status=$?
check "compile to /dev/full: status 1" [ $status -eq 1 ]
check "/dev/full: the message says why" grep -qx "/dev/full: cannot write: No space left on device" "$work/err"
check "/dev/full is still a device" is_device /dev/full

"$artc" import /dev/zero "$work/page.txt" 2>"$work/err"
check "reading /dev/zero: status 1" [ $? -eq 1 ]
check "reading /dev/zero: named as a device" grep -qx "/dev/zero: is a character device, not a regular file" "$work/err"
check "reading /dev/zero: no page written" [ ! -e "$work/page.txt" ]

ln -s /dev/null "$work/records.cpp"
"$artc" compile "$strip" strip280 4 "$work/records.cpp"
check "a symlink to /dev/null: status 0" [ $? -eq 0 ]
check "a symlink to /dev/null stays a symlink" [ -L "$work/records.cpp" ]
check "/dev/null is still a device after the symlink" is_device /dev/null

mkfifo "$work/fifo"
cat "$work/fifo" > "$work/from-fifo" &
reader=$!
"$artc" compile "$strip" strip280 4 "$work/fifo"
check "a FIFO: status 0" [ $? -eq 0 ]
wait $reader
check "a FIFO: the reader got the records" grep -q "Strip280PageRecords" "$work/from-fifo"
check "a FIFO stays a FIFO" [ -p "$work/fifo" ]

# A full disk: a small file system of the test's own.
mkdir "$work/small"
if mount -t tmpfs -o size=16k art-test-small "$work/small"; then
  echo "the records as they were" > "$work/small/records.cpp"
  "$artc" compile "$strip" strip280 4 "$work/small/records.cpp" 2>"$work/err"
  check "a full disk: status 1" [ $? -eq 1 ]
  check "a full disk: the message says why" grep -q "records.cpp: cannot write: No space left on device" "$work/err"
  check "a full disk: the destination is untouched" [ "$(cat "$work/small/records.cpp")" = "the records as they were" ]
  check "a full disk: no temporary file is left" [ "$(ls -A "$work/small")" = "records.cpp" ]
  umount "$work/small"
fi

# artc make onto a full disk: the terminal program (1.6 MB) cannot fit in
# 1 MiB; its old file keeps its bytes and mode, no temporary is left, and
# the DOS program is still made.
mkdir -p "$work/small"
if [ -f "$kits/terminal-kit" ] && mount -t tmpfs -o size=1m art-test-small "$work/small"; then
  seq 1 50000 > "$work/old-dusk" && cp "$work/old-dusk" "$work/small/dusk" && chmod 755 "$work/small/dusk"
  targets=terminal
  [ -f "$kits/KIT.COM" ] && targets=terminal,dos
  ARTC_KIT_DIR=$kits "$artc" make "$strip" --name dusk --out "$work/small" --targets $targets 2>"$work/err"
  check "make onto a full disk: status 1" [ $? -eq 1 ]
  check "make onto a full disk: the message says why" grep -q "dusk: cannot write: No space left on device" "$work/err"
  check "make onto a full disk: the old program is untouched" cmp -s "$work/old-dusk" "$work/small/dusk"
  check "make onto a full disk: its mode is kept" [ "$(stat -c %a "$work/small/dusk")" = 755 ]
  if [ $targets = terminal,dos ]; then
    check "make onto a full disk: the DOS program is still made" [ "$(stat -c %s "$work/small/DUSK.COM")" = "$(stat -c %s "$kits/KIT.COM")" ]
    check "make onto a full disk: no temporary file is left" [ "$(ls -A "$work/small" | tr '\n' ' ')" = "DUSK.COM dusk " ]
  else
    check "make onto a full disk: no temporary file is left" [ "$(ls -A "$work/small")" = dusk ]
  fi
  umount "$work/small"
else
  echo "skipped: make onto a full disk (no terminal kit in $kits, or no small tmpfs to be had)"
fi

if [ -n "$artpng" ]; then
  bytes=$("$artpng" page "$page" /dev/stdout | wc -c)
  check "artpng to /dev/stdout through a pipe: the PNG comes out ($bytes bytes)" [ "$bytes" -gt 1000 ]
  check "/dev/stdout is still a symlink" [ -L /dev/stdout ]
  "$artpng" page "$page" /dev/stdout > "$work/stdout.png"
  check "artpng to /dev/stdout redirected to a file: a PNG" [ "$(head -c 4 "$work/stdout.png" | od -An -c | tr -d ' ')" = "211PNG" ]
  "$artpng" page "$page" /dev/full 2>/dev/null
  check "artpng to /dev/full: status 1" [ $? -eq 1 ]
fi

leftovers=$(ls -A /dev | sort | tr '\n' ' ')
check "nothing new in /dev ($leftovers)" [ "$leftovers" = "fd full null stdout zero " ]
[ $failures -eq 0 ] && echo "all device cases passed"
exit $((failures > 0))
