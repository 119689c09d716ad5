#!/usr/bin/env bash
# Smoke test of one DOS program in DOSBox (a VGA, under its own Xvfb):
#   1. start the program and take DOSBox's screenshot at several views (at
#      the start, after a few Right presses, after many): each must show the
#      cells the host build shows and, where the art tool is built, be pixel
#      for pixel artpng's nine-dot picture of the same view (in whichever
#      half of the blink the screenshot caught); leave with Esc, check the
#      exit screen and exit code 0;
#   2. with the resident BRKKEY.COM, start it, pan, press F12 (Ctrl-Break for
#      the helper), check the "^C" screen and exit code 255.
#
# usage: dosbox_smoke_test.sh <program> <program.COM> <BRKKEY.COM> <dos_expected_screen>
#                             <dos_screen_check> <work dir> [<artpng> <strip.txt>]
# Exits 77 (skipped) when a tool it needs is not installed.
set -euo pipefail

program=$1 com=$2 brkkey=$3 expected_screen=$4 screen_check=$5
artpng=${7:-} strip_list=${8:-}
upper=$(echo "$program" | tr a-z A-Z)
. "$(dirname "$0")/dosbox_session.sh"
dosbox_begin "$6"
cp "$com" "$work/c/$upper.COM"
cp "$brkkey" "$work/c/BRKKEY.COM"

# The views: after this many separate Right presses in all. strip280 pans 1
# column a press, strip240 2.
views=(0 3 40)
[ "$program" = strip280 ] && step=1 || step=2

with_pictures=
if [ -n "$artpng" ] && [ -x "$artpng" ] && [ -f "$strip_list" ]; then
  with_pictures=yes
else
  echo "note: the art tool's picture is not available; checking against the cells alone"
fi

check_screen() {  # name, presses, end [reference name]
  "$expected_screen" "$program" "$2" "$3" "$work/$1.cells"
  echo "screen $1:"
  local references=()
  [ -n "${4:-}" ] && references=("$work/$4.rgb" "$work/$4-hidden.rgb")
  "$screen_check" "$work/$1.rgb" "$work/$1.cells" "${references[@]}" || fail "screen $1 is not what it should be"
}

echo "== $upper.COM: views ${views[*]} (Right presses), Esc"
write_batch "$upper"
start_dosbox "$upper"
pressed=0
for presses in "${views[@]}"; do
  while [ "$pressed" -lt "$presses" ]; do
    press Right 0.25
    pressed=$((pressed + 1))
  done
  screenshot "view$presses"
  reference=
  if [ -n "$with_pictures" ]; then
    reference_pictures "$artpng" "reference$presses" view "$strip_list" $((presses * step))
    reference=reference$presses
  fi
  check_screen "view$presses" "$presses" stay $reference
done
press Escape
finish 0
screenshot exit
check_screen exit "$pressed" esc
leave_dosbox

presses=3
echo "== $upper.COM: pan, Ctrl-Break (F12 with BRKKEY.COM)"
write_batch "$upper" BRKKEY.COM
start_dosbox "$upper"
for _ in $(seq "$presses"); do press Right; done
press F12
finish 255
screenshot break
check_screen break "$presses" break
leave_dosbox

echo "PASSED: $upper.COM in DOSBox"
