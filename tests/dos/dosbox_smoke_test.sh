#!/usr/bin/env bash
# Smoke test of one DOS program in DOSBox, under its own Xvfb:
#   1. start the program, pan it, take DOSBox's screenshot and check it
#      against the cells the host build shows (and, where the art tool is
#      built, against its picture of the same view); leave with Esc, check
#      the exit screen and exit code 0;
#   2. with the resident BRKKEY.COM, start it, pan, press F12 (Ctrl-Break for
#      the helper), check the "^C" screen and exit code 255.
# A batch file records the exact exit code with IF ERRORLEVEL.
#
# usage: dosbox_smoke_test.sh <program> <program.COM> <BRKKEY.COM> <dos_expected_screen>
#                             <dos_screen_check> <work dir> [<artpng> <strip.txt>]
# Exits 77 (skipped) when a tool it needs is not installed.
set -euo pipefail

program=$1 com=$2 brkkey=$3 expected_screen=$4 screen_check=$5 work=$6
artpng=${7:-} strip_list=${8:-}
upper=$(echo "$program" | tr a-z A-Z)

missing=()
for tool in dosbox Xvfb xdotool convert; do
  command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "SKIPPED: not installed: ${missing[*]} (Debian packages dosbox, xvfb, xdotool, imagemagick)"
  exit 77
fi

# The view after this many separate Right presses: strip280 pans 1 column a
# press, strip240 2.
presses=3
[ "$program" = strip280 ] && offset=3 || offset=6

rm -rf "$work"
mkdir -p "$work/c" "$work/capture"
cp "$com" "$work/c/$upper.COM"
cp "$brkkey" "$work/c/BRKKEY.COM"

xvfb_pid= dosbox_pid=
cleanup() {
  [ -n "$dosbox_pid" ] && kill "$dosbox_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
}
trap cleanup EXIT

fail() {
  echo "FAILED: $*"
  echo "--- DOSBox output:"; cat "$work/dosbox.log" 2>/dev/null || true
  exit 1
}

# Waits up to $1 seconds for the command in the other arguments to succeed.
wait_for() {
  local seconds=$1; shift
  local deadline=$((SECONDS + seconds))
  until "$@" >/dev/null 2>&1; do
    [ $SECONDS -ge $deadline ] && return 1
    sleep 0.1
  done
}

Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
wait_for 10 test -s "$work/display" || fail "Xvfb did not start"
export DISPLAY=:$(cat "$work/display")
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
# DOSBox keeps its settings and key mapping under HOME: a fresh one of its
# own, so that nobody's mapping changes the keys sent here.
export HOME=$work/home
mkdir -p "$HOME"

# The batch file: the program, its exact exit code into RC.TXT, then a wait
# for a key so that the screen the program left can be taken.
write_batch() {
  local helper=$1
  {
    echo "@ECHO OFF"
    [ -n "$helper" ] && echo "$helper"
    echo "$upper.COM"
    for code in $(seq 255 -1 0); do echo "IF ERRORLEVEL $code GOTO R$code"; done
    for code in $(seq 255 -1 0); do printf ':R%d\nECHO %d>RC.TXT\nGOTO DONE\n' "$code" "$code"; done
    echo ":DONE"
    echo "PAUSE >NUL"
  } | sed 's/$/\r/' >"$work/c/RUN.BAT"
}

start_dosbox() {
  rm -f "$work/c/RC.TXT" "$work"/capture/*
  cat >"$work/dosbox.conf" <<CONF
[sdl]
fullscreen=false
output=surface
[dosbox]
machine=svga_s3
memsize=4
captures=$work/capture
[dos]
keyboardlayout=none
[cpu]
core=normal
cycles=fixed 20000
[mixer]
nosound=true
[speaker]
pcspeaker=false
[render]
frameskip=0
aspect=false
scaler=none
[autoexec]
mount c "$work/c"
c:
CALL RUN.BAT
exit
CONF
  dosbox -conf "$work/dosbox.conf" >"$work/dosbox.log" 2>&1 &
  dosbox_pid=$!
  wait_for 20 xdotool search --name "Program: *$upper" || fail "DOSBox did not start $upper.COM"
  window=$(xdotool search --name "Program: *$upper" | head -1)
  xdotool windowfocus "$window" 2>/dev/null || true
  sleep 0.5
}

press() {
  xdotool key --delay 20 "$1"
  sleep 0.3
}

# Takes DOSBox's own screenshot (Ctrl+F5) into $1 as raw RGB.
screenshot() {
  local before
  before=$(ls "$work/capture" | wc -l)
  xdotool key --delay 20 ctrl+F5
  wait_for 10 test "$(ls "$work/capture" | wc -l)" -gt "$before" || fail "no screenshot"
  sleep 0.3
  local png
  png=$(ls -t "$work"/capture/*.png | head -1)
  cp "$png" "$work/$1.png"
  convert "$png" -depth 8 "rgb:$work/$1.rgb"
}

check_screen() {  # name, presses, end [reference.rgb]
  "$expected_screen" "$program" "$2" "$3" "$work/$1.cells"
  echo "screen $1:"
  "$screen_check" "$work/$1.rgb" "$work/$1.cells" ${4:+"$4"} || fail "screen $1 is not what the host build shows"
}

finish() {  # expected exit code
  wait_for 20 test -s "$work/c/RC.TXT" || fail "the program did not end"
  local code
  code=$(tr -d '\r\n ' <"$work/c/RC.TXT")
  echo "exit code: $code"
  [ "$code" = "$1" ] || fail "exit code $code, expected $1"
}

leave_dosbox() {
  xdotool key --delay 20 space
  wait_for 20 bash -c "! kill -0 $dosbox_pid" || fail "DOSBox did not close"
  wait "$dosbox_pid" || true
  dosbox_pid=
}

reference=
if [ -n "$artpng" ] && [ -x "$artpng" ] && [ -f "$strip_list" ]; then
  "$artpng" view "$strip_list" "$offset" "$work/reference.png"
  convert "$work/reference.png" -depth 8 "rgb:$work/reference.rgb"
  reference=$work/reference.rgb
else
  echo "note: the art tool's picture is not available; checking against the cells alone"
fi

echo "== $upper.COM: pan, Esc"
write_batch ""
start_dosbox
for _ in $(seq "$presses"); do press Right; done
screenshot view
check_screen view "$presses" stay "$reference"
press Escape
finish 0
screenshot exit
check_screen exit "$presses" esc
leave_dosbox

echo "== $upper.COM: pan, Ctrl-Break (F12 with BRKKEY.COM)"
write_batch BRKKEY.COM
start_dosbox
for _ in $(seq "$presses"); do press Right; done
press F12
finish 255
screenshot break
check_screen break "$presses" break
leave_dosbox

echo "PASSED: $upper.COM in DOSBox"
