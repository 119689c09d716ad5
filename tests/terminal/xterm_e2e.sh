#!/usr/bin/env bash
# End-to-end tests of the programs in a real xterm on a virtual X server: a
# new xterm is 80x24, does not set COLORTERM, and honours the window-size
# request only with its allowWindowOps resource on. Each case starts an
# xterm running a small script that records the terminal's size before,
# during and after the program, and its exit status; keys go to the window
# under the pointer (there is no window manager).
# Usage: xterm_e2e.sh CASE FIXTURE_VIEWER
set -euo pipefail

case_name=$1
fixture=$(realpath "$2")
for tool in xterm Xvfb xdotool convert; do
  command -v "$tool" >/dev/null || { echo "$tool not installed"; exit 77; }
done

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL ($case_name): $*"
  for file in before during status after error; do
    [ -f "$work/$file" ] && echo "$file: $(cat "$work/$file")"
  done
  exit 1
}

# shellcheck source=e2e_helpers.sh
source "$(dirname "${BASH_SOURCE[0]}")/e2e_helpers.sh"

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
pids+=($!)
wait_until "the X server" test -s "$work/display"
export DISPLAY=":$(cat "$work/display")"

# xterm_run LOCALE RESOURCES...: the fixture in a new xterm, COLORTERM unset
# as over ssh. The size during the run is read 1.5 s after the start, or,
# where the case expects the window to grow (grow_wait, tenths of a second),
# once it has grown or that much later: a loaded machine starts slowly.
grow_wait=0
xterm_run() {
  local locale=$1
  shift
  cat >"$work/inner.sh" <<INNER
cd '$work'
stty size > before.tmp && mv before.tmp before
(sleep 1.5; i=0; while [ "\$(stty size < /dev/tty)" = "\$(cat before)" ] && [ \$i -lt $grow_wait ]; do sleep 0.1; i=\$((i + 1)); done
 stty size < /dev/tty > during.tmp && mv during.tmp during) &
'$fixture' 2> error; echo \$? > status.tmp; mv status.tmp status
stty size > after.tmp && mv after.tmp after
sleep 600
INNER
  env -u COLORTERM LANG="$locale" LC_ALL="$locale" xterm "$@" -e sh "$work/inner.sh" &
  pids+=($!)
  wait_until "the xterm" test -s "$work/before"
}
press_escape() {
  xdotool mousemove 100 100
  sleep 0.2
  xdotool key Escape
}
content() { [ "$(cat "$work/$1")" = "$2" ] || fail "$1 is '$(cat "$work/$1")', not '$2'"; }

case $case_name in
size_granted)
  # The window grows to 80x25 for the picture and gets its 80x24 back.
  grow_wait=100
  xterm_run C.UTF-8 -xrm 'XTerm*allowWindowOps: true'
  content before "24 80"
  wait_until "the size during the run" test -s "$work/during"
  content during "25 80"
  # Over a link that drops COLORTERM, the terminal still gets 24-bit colour:
  # row 0 is on VGA blue, 0000AA (not the 256-colour 0000AF nor xterm's own
  # blue, 0000EE).
  import -window root "$work/screen.png"
  convert "$work/screen.png" -crop 400x8+6+4 -unique-colors txt:- | grep -qi '#0000AA' ||
    fail "row 0 is not on VGA blue: $(convert "$work/screen.png" -crop 400x8+6+4 -unique-colors txt:- | tail -n +2 | head -5)"
  press_escape
  wait_until "the exit" test -s "$work/after"
  content status 0
  content after "24 80"
  ;;
size_refused)
  # Debian's default: the request is ignored, the notice stays, the program
  # goes on, and Esc still leaves; on a light theme the rows below the credit
  # line are the theme's white again.
  xterm_run C.UTF-8 -bg white -fg black
  wait_until "the size during the run" test -s "$work/during"
  content during "24 80"
  [ ! -s "$work/status" ] || fail "the program ended"
  press_escape
  wait_until "the exit" test -s "$work/after"
  content status 0
  content after "24 80"
  sleep 0.3
  import -window root "$work/screen.png"
  colours=$(convert "$work/screen.png" -crop 400x150+6+60 -unique-colors txt:- | tail -n +2)
  [ "$(echo "$colours" | wc -l)" -eq 1 ] && echo "$colours" | grep -qi '#FFFFFF' ||
    fail "the rows below the credit line are not the theme's: $(echo "$colours" | head -3)"
  ;;
margins_pan)
  # A 120x40 xterm has left and right margins: they are set on the first 80
  # columns, so panning both ways leaves the 40 columns beyond in the
  # theme's white, while the screen shows the fixture on VGA blue.
  xterm_run C.UTF-8 -bg white -fg black -geometry 120x40
  content before "40 120"
  sleep 0.5
  xdotool mousemove 100 100
  for _ in 1 2 3 4 5 6 7 8; do xdotool key Right; sleep 0.05; done
  for _ in 1 2 3; do xdotool key Left; sleep 0.05; done
  sleep 0.5
  import -window root "$work/screen.png"
  colours=$(convert "$work/screen.png" -crop 200x300+500+10 -unique-colors txt:- | tail -n +2)
  [ "$(echo "$colours" | wc -l)" -eq 1 ] && echo "$colours" | grep -qi '#FFFFFF' ||
    fail "the columns past 80 are not the theme's: $(echo "$colours" | head -3)"
  convert "$work/screen.png" -crop 400x300+10+40 -unique-colors txt:- | grep -qi '#0000AA' ||
    fail "the screen is not on VGA blue"
  press_escape
  wait_until "the exit" test -s "$work/after"
  content status 0
  content after "40 120"
  ;;
not_utf8)
  # xterm started with LANG=C: one line on standard error, status 1.
  xterm_run C -xrm 'XTerm*allowWindowOps: true'
  wait_until "the exit" test -s "$work/after"
  content status 1
  grep -q "shows another character encoding, not UTF-8" "$work/error" || fail "message: $(cat "$work/error")"
  [ "$(wc -l <"$work/error")" -eq 1 ] || fail "more than one line: $(cat "$work/error")"
  content after "24 80"
  ;;
*)
  echo "unknown case $case_name"
  exit 2
  ;;
esac
echo "PASS ($case_name)"
