#!/usr/bin/env bash
# A DOS program that artc make makes of tall, wide art, in DOSBox (a VGA):
# busy 160 x 50 art, the 8,000 cells the .COM holds, every cell unlike its
# neighbours to the right and below. At the start and after Right, Down,
# PgDn, End and H (the letter whose byte is Up's scan code) DOSBox's
# screenshot must be, pixel for pixel, artpng's nine-dot picture of the art
# at that view's column and row offset; then Esc, exit code 0.
#
# usage: dosbox_tall_test.sh <artc> <artpng> <dos_screen_check> <work dir>
# Exits 77 (skipped) when a tool it needs is not installed.
set -euo pipefail
artc=$1 artpng=$2 screen_check=$3
. "$(dirname "$0")/dosbox_session.sh"
dosbox_begin "$4"

# A .BIN file: a character and an attribute a cell, 160 cells a row; no
# blink bit, no NUL byte. The characters are 21h-DFh: DOSBox's own font
# draws most of the Greek letters from E0h on otherwise than the IBM ROM.
art=$work/tall.bin
LC_ALL=C awk 'BEGIN {
  for (row = 0; row < 50; ++row)
    for (column = 0; column < 160; ++column)
      printf "%c%c", 33 + (row * 3 + column * 7) % 191, 1 + (row * 5 + column * 3) % 127
}' >"$art"
[ "$(stat -c %s "$art")" = 16000 ] || fail "the art is not 160 x 50 cells"
env -u ARTC_KIT_DIR "$artc" make "$art" --width 160 --name tall --dos-name TALL --targets dos --out "$work/made"
cp "$work/made/TALL.COM" "$work/c/TALL.COM"

# Each view: the key pressed before it (none for the start) and the view's
# column and row offset. The last 25 of the 50 rows start at row 25; the
# rightmost offset of 160 columns is 80.
views=(
  "- 0 0"
  "Right 1 0"
  "Down 1 1"
  "Next 1 25"
  "End 80 25"
  "shift+h 80 24"
)

echo "== TALL.COM: Right, Down, PgDn, End, H (Up), Esc"
write_batch TALL
start_dosbox TALL
for view in "${views[@]}"; do
  read -r key column row <<<"$view"
  [ "$key" = - ] || press "$key"
  name=view-$column-$row
  screenshot "$name"
  reference_pictures "$artpng" "reference-$column-$row" --width 160 view "$art" "$column" "$row"
  echo "screen after $key (column $column, row $row):"
  "$screen_check" "$work/$name.rgb" - "$work/reference-$column-$row.rgb" "$work/reference-$column-$row-hidden.rgb" ||
    fail "the screen after $key is not artpng's picture of column $column, row $row"
done
press Escape
finish 0
leave_dosbox
echo "PASSED: tall art's .COM in DOSBox"
