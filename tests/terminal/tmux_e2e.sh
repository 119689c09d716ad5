#!/usr/bin/env bash
# End-to-end tests of the programs in tmux: each case starts a program in a
# pane of fixed size on a private tmux server, drives it with keys and
# signals, and reads the pane. Waits poll the pane with a time limit.
# Usage: tmux_e2e.sh CASE STRIP280 STRIP240 FIXTURE_VIEWER
set -euo pipefail

case_name=$1
strip280=$(realpath "$2") strip240=$(realpath "$3") fixture=$(realpath "$4")
command -v tmux >/dev/null || { echo "tmux not installed"; exit 77; }

work=$(mktemp -d)
# Each start gets a server of its own: a server just killed may still hold
# its socket.
servers=0
tm() { tmux -L "strip-e2e-$case_name-$$-$servers" -f "$work/tmux.conf" "$@"; }
cleanup() {
  for ((n = 1; n <= servers; ++n)); do
    tmux -L "strip-e2e-$case_name-$$-$n" kill-server >/dev/null 2>&1 || true
    rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/strip-e2e-$case_name-$$-$n"
  done
  rm -rf "$work"
}
trap cleanup EXIT
cat >"$work/tmux.conf" <<'CONF'
set -g status off
set -g remain-on-exit on
set -g default-terminal screen
CONF

fail() {
  echo "FAIL ($case_name): $*"
  echo "--- pane:"
  tm capture-pane -p -t e2e 2>/dev/null || true
  exit 1
}

# start COLUMNS ROWS SHELL-COMMAND: the command runs under sh in a new pane.
start() {
  tm kill-server >/dev/null 2>&1 || true
  servers=$((servers + 1))
  tm new-session -d -s e2e -x "$1" -y "$2" "cd '$work' || exit 1; $3"
}
row() { tm capture-pane -p -t e2e | sed -n "$(($1 + 1))p"; }
pane_format() { tm display-message -p -t e2e "$1"; }
# shellcheck source=e2e_helpers.sh
source "$(dirname "${BASH_SOURCE[0]}")/e2e_helpers.sh"
row_starts() { [[ "$(row "$1")" == "$2"* ]]; }
pane_has() { tm capture-pane -p -t e2e | grep -qF -- "$1"; }
pane_lacks() { ! pane_has "$1"; }
cursor_hidden() { [ "$(pane_format '#{cursor_flag}')" = 0 ]; }
keys() { tm send-keys -t e2e "$@"; }
# press KEY ROW TEXT: one key, then wait for the row to show the text. Keys
# sent together are taken together, and the viewer acts on the last only.
press() { keys "$1"; wait_until "row $2 to start with $3 after $1" row_starts "$2" "$3"; }
# The command that runs a program and then shows its exit status where the
# shell would carry on.
run_and_report() { echo "$1; echo \"[status=\$?]\"; exec sleep 600"; }

case $case_name in
pan)
  start 80 25 "COLORTERM=truecolor $(run_and_report "'$fixture'")"
  wait_until "the first view" row_starts 0 "0123456789012"
  press Right 0 "1234567890123"
  press Right 0 "2345678901234"
  press Right 0 "3456789012345"
  row_starts 1 "0000000111111" || fail "second row after the pan: $(row 1)"
  press Left 0 "2345678901234"
  press M 0 "3456789012345"
  keys m k
  sleep 0.2
  row_starts 0 "3456789012345" || fail "m or k panned: $(row 0)"
  # Keys that arrive together count once: a burst of Right moves one step.
  keys Right Right Right Right
  wait_until "a burst of keys" row_starts 0 "4567890123456"
  sleep 0.2
  row_starts 0 "4567890123456" || fail "a burst of keys moved more than one step: $(row 0)"
  for offset in $(seq 5 79); do press Right 0 "$((offset % 10))$(((offset + 1) % 10))"; done
  press Right 0 "90123456789"
  row_starts 1 "78888888888" || fail "second row at the right end: $(row 1)"
  # Colours as the VGA shows them: row 0 is black on blue (attribute 10h).
  tm capture-pane -p -e -t e2e | head -1 | grep -qF $'\e[38;2;0;0;0;48;2;0;0;170m' ||
    tm capture-pane -p -e -t e2e | head -1 | grep -qF '48;2;0;0;170' || fail "row 0 is not on VGA blue"
  keys Escape
  wait_until "the exit" pane_has "[status=0]"
  ;;
exit_screen)
  for program in "$strip280" "$strip240"; do
    start 80 25 "COLORTERM=truecolor $(run_and_report "'$program'")"
    wait_until "the first view" cursor_hidden
    keys Right
    sleep 0.1
    keys Escape
    wait_until "the exit" pane_has "[status=0]"
    [ "$(row 0)" = "THiZ VaNTiLORE WUZ CoDED BY QuiNDAX - ANSi BY QuiNDAX" ] || fail "credit line: $(row 0)"
    row_starts 1 "[status=0]" || fail "the shell does not follow at the start of the second row"
    for n in $(seq 2 24); do [ -z "$(row "$n" | tr -d ' ')" ] || fail "row $n is not cleared"; done
    tm capture-pane -p -e -t e2e | head -1 | grep -qF '38;2;85;85;85' || fail "credit line not dark grey"
    # The blank rows below are the terminal's own again, whatever its theme.
    tm capture-pane -p -e -t e2e | sed -n '2,25p' | grep -q $'\e\\[[0-9;]*4[08];' && fail "rows below the credit line keep a background"
  done
  ;;
drain_right_then_esc)
  # Right and Esc in one read: both wait in the queue together, and the
  # viewer leaves without panning.
  start 80 25 "COLORTERM=truecolor $(run_and_report "'$fixture'")"
  wait_until "the first view" row_starts 0 "0123456789012"
  keys -H 1b 5b 43 1b
  wait_until "the exit" pane_has "[status=0]"
  [ "$(row 0)" = "FIXTURE VIEWER CREDIT" ] || fail "credit line: $(row 0)"
  ;;
drain_esc_then_right)
  # Esc and Right in one read: the Right is the last key, so the view pans
  # and the program stays.
  start 80 25 "COLORTERM=truecolor $(run_and_report "'$fixture'")"
  wait_until "the first view" row_starts 0 "0123456789012"
  keys -H 1b 1b 5b 43
  wait_until "the pan" row_starts 0 "1234567890123"
  sleep 0.3
  pane_lacks "[status=" || fail "the program left"
  keys Escape
  wait_until "the exit" pane_has "[status=0]"
  ;;
term_dumb)
  # A terminal that cannot move its cursor: one line, status 1, nothing drawn.
  start 80 25 "TERM=dumb $(run_and_report "'$strip280'")"
  wait_until "the end" pane_has "[status=1]"
  row_starts 0 "strip280: the terminal (TERM=dumb) cannot move its cursor" || fail "message: $(row 0)"
  ;;
ctrl_break)
  start 80 25 "$(run_and_report "'$fixture'")"
  wait_until "the first view" row_starts 0 "0123456789012"
  press Right 0 "1234567890123"
  press Right 0 "2345678901234"
  keys C-c
  wait_until "the break" pane_has "[status=255]"
  row_starts 0 "^C45678901234" || fail "^C over the view: $(row 0)"
  row_starts 1 "[status=255]" || fail "the shell does not follow at the start of the second row"
  # SIGINT from outside is Ctrl-Break too.
  start 80 25 "'$strip240' & echo \$! > pid; wait \$!; echo \"[status=\$?]\"; exec sleep 600"
  wait_until "the first view" cursor_hidden
  wait_until "the pid" test -s "$work/pid"
  kill -INT "$(cat "$work/pid")"
  wait_until "the break" pane_has "[status=255]"
  row_starts 0 "^C" || fail "^C after SIGINT: $(row 0)"
  ;;
stdout_redirected)
  start 80 25 "$(run_and_report "'$strip280' > out.txt")"
  wait_until "the first view" cursor_hidden
  keys Escape
  wait_until "the exit" pane_has "[status=0]"
  [ "$(row 0)" = "THiZ VaNTiLORE WUZ CoDED BY QuiNDAX - ANSi BY QuiNDAX" ] || fail "credit line: $(row 0)"
  [ -f "$work/out.txt" ] && [ ! -s "$work/out.txt" ] || fail "standard output is not empty"
  ;;
small_terminal)
  start 60 20 "$(run_and_report "'$fixture'")"
  wait_until "the notice" pane_has "Terminal too small"
  pane_has "needs 80x25, has 60x20" || fail "the notice does not give the sizes"
  # The program goes on: keys still pan while the notice is up.
  keys Right
  tm resize-window -t e2e -x 70 -y 25
  wait_until "the notice for the new size" pane_has "needs 80x25, has 70x25"
  tm resize-window -t e2e -x 80 -y 25
  wait_until "the view back" row_starts 0 "1234567890123"
  pane_lacks "Terminal too small" || fail "the notice stays"
  keys Escape
  wait_until "the exit" pane_has "[status=0]"
  ;;
sigterm | sighup | sigusr1 | sigalrm | crash)
  # A signal that ends the program, or a crash, leaves the terminal as it was.
  signal=$(case $case_name in sigterm) echo TERM ;; sighup) echo HUP ;; sigusr1) echo USR1 ;; sigalrm) echo ALRM ;; crash) echo SEGV ;; esac)
  start 80 25 "stty -g > before; '$strip280' & echo \$! > pid; wait \$!; echo \"[status=\$?]\"; stty -g > after; exec sleep 600"
  wait_until "the first view" cursor_hidden
  wait_until "the pid" test -s "$work/pid"
  kill -"$signal" "$(cat "$work/pid")"
  wait_until "the end" pane_has "[status="
  case $signal in
  TERM) pane_has "[status=143]" || fail "not ended by SIGTERM" ;;
  HUP) pane_has "[status=129]" || fail "not ended by SIGHUP" ;;
  USR1) pane_has "[status=138]" || fail "not ended by SIGUSR1" ;;
  ALRM) pane_has "[status=142]" || fail "not ended by SIGALRM" ;;
  SEGV) pane_lacks "[status=0]" || fail "a crash reported success" ;;
  esac
  wait_until "the settings after" test -s "$work/after"
  [ "$(cat "$work/before")" = "$(cat "$work/after")" ] || fail "stty settings differ: $(cat "$work/before") / $(cat "$work/after")"
  [ "$(pane_format '#{cursor_flag}')" = 1 ] || fail "the cursor is not shown again"
  ;;
suspend)
  start 80 25 "PS1='$ ' exec bash --norc --noprofile -i"
  wait_until "the shell" pane_has '$'
  keys "stty -g > before; COLORTERM=truecolor '$fixture'; echo \"[status=\$?]\"" Enter
  wait_until "the first view" row_starts 0 "0123456789012"
  keys C-z
  wait_until "the stop" pane_has "Stopped"
  [ "$(pane_format '#{cursor_flag}')" = 1 ] || fail "the cursor is hidden while suspended"
  keys "stty -g > during" Enter
  wait_until "the settings while suspended" test -s "$work/during"
  [ "$(cat "$work/before")" = "$(cat "$work/during")" ] || fail "the terminal is not restored while suspended"
  keys "fg" Enter
  wait_until "the view redrawn" row_starts 0 "0123456789012"
  press Right 0 "1234567890123"
  # The rest of the command line went with the stop; the prompt follows.
  press Escape 0 "FIXTURE VIEWER CREDIT"
  wait_until "the prompt in the second row" row_starts 1 '$'

  ;;
*)
  echo "unknown case $case_name"
  exit 2
  ;;
esac
echo "PASS ($case_name)"
