# A DOS program in DOSBox under its own Xvfb, for the tests that source this
# file: the machine a VGA (720 x 400 text with nine-dot letters, as the ROM
# draws them), the program started by RUN.BAT from drive C, keys sent with
# xdotool, DOSBox's own screenshots as raw RGB.
#
#   dosbox_begin <work dir>      checks the tools (exit 77 without them), starts Xvfb
#   write_batch <PROGRAM> [<helper.COM>]
#   start_dosbox <PROGRAM>       runs RUN.BAT; waits for the program's window
#   press <key>; screenshot <name> (to <work>/<name>.png and .rgb)
#   finish <exit code>; leave_dosbox
#   fail <message>
# The caller sets -euo pipefail. Everything ends with the shell that sourced it.

dosbox_begin() {
  work=$1
  local missing=() tool
  for tool in dosbox Xvfb xdotool convert; do
    command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "SKIPPED: not installed: ${missing[*]} (Debian packages dosbox, xvfb, xdotool, imagemagick)"
    exit 77
  fi
  rm -rf "$work"
  mkdir -p "$work/c" "$work/capture"
  xvfb_pid= dosbox_pid=
  trap dosbox_cleanup EXIT
  Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  wait_for 10 test -s "$work/display" || fail "Xvfb did not start"
  export DISPLAY=:$(cat "$work/display")
  export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
  # DOSBox keeps its settings and key mapping under HOME: a fresh one of its
  # own, so that nobody's mapping changes the keys sent here.
  export HOME=$work/home
  mkdir -p "$HOME"
}

dosbox_cleanup() {
  [ -n "$dosbox_pid" ] && kill "$dosbox_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
}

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

# The batch file: the helper if any, the program, its exact exit code into
# RC.TXT (by IF ERRORLEVEL), then a wait for a key so that the screen the
# program left can be taken.
write_batch() {
  local program=$1 helper=${2:-}
  {
    echo "@ECHO OFF"
    [ -n "$helper" ] && echo "$helper"
    echo "$program.COM"
    for code in $(seq 255 -1 0); do echo "IF ERRORLEVEL $code GOTO R$code"; done
    for code in $(seq 255 -1 0); do printf ':R%d\nECHO %d>RC.TXT\nGOTO DONE\n' "$code" "$code"; done
    echo ":DONE"
    echo "PAUSE >NUL"
  } | sed 's/$/\r/' >"$work/c/RUN.BAT"
}

start_dosbox() {
  local program=$1
  rm -f "$work/c/RC.TXT" "$work"/capture/*
  cat >"$work/dosbox.conf" <<CONF
[sdl]
fullscreen=false
output=surface
[dosbox]
machine=vgaonly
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
  wait_for 20 xdotool search --name "Program: *$program" || fail "DOSBox did not start $program.COM"
  local window
  window=$(xdotool search --name "Program: *$program" | head -1)
  xdotool windowfocus "$window" 2>/dev/null || true
  sleep 0.5
}

# One key, then time for the program to take it alone: keys that arrive
# together count once.
press() {
  xdotool key --delay 20 "$1"
  sleep "${2:-0.3}"
}

# Takes DOSBox's own screenshot (Ctrl+F5) into $work/$1.png and, as raw RGB,
# $work/$1.rgb.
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

# artpng's picture of the same cells as DOSBox shows them (nine dots, no
# stretch) in both halves of the blink, as raw RGB: $2.rgb and $2-hidden.rgb.
#   reference_pictures <artpng> <name> <artpng arguments before the .png>...
reference_pictures() {
  local artpng=$1 name=$2 phase
  shift 2
  for phase in visible hidden; do
    local out=$work/$name
    [ $phase = hidden ] && out=$out-hidden
    "$artpng" --letter-spacing 9 --no-aspect --blink-phase $phase "$@" "$out.png"
    convert "$out.png" -depth 8 "rgb:$out.rgb"
  done
}
