#!/usr/bin/env bash
# The VGA font step refuses fonts that would not give the ROM's glyph table,
# naming the font and what is wrong, and writes nothing then; with the ROM
# fonts it writes both tables, 256 glyphs each.
#   font_step_check.sh <make_vga_font> <Px_IBM_VGA8.ttf> <Px_IBM_VGA9.ttf>
set -eu
step=$1 vga8=$2 vga9=$3
fonts=$(dirname "$vga8")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
# Each case: the 8-dot font, the 9-dot font, the message.
while IFS='|' read -r eight nine message; do
  status=0
  "$step" "$work/table.cpp" "$eight" "$nine" 2>"$work/err" || status=$?
  if [ "$status" != 1 ] || [ "$(cat "$work/err")" != "make_vga_font: $message" ] || [ -e "$work/table.cpp" ]; then
    echo "FAILED: $eight, $nine: status $status, '$(cat "$work/err")', expected '$message' and no table"
    failed=1
  fi
done <<CASES
$fonts/Px_IBM_EGA8.ttf|$vga9|$fonts/Px_IBM_EGA8.ttf: has no cell of 16 whole pixels
$vga9|$vga9|$vga9: character 01h is not 8 dots wide
$vga8|$vga8|$vga8: character 01h is not 9 dots wide
$work/none.ttf|$vga9|$work/none.ttf: cannot read the font
CASES
"$step" "$work/table.cpp" "$vga8" "$vga9"
for table in Vga8x16 Vga9x16; do
  glyphs=$(sed -n "/$table/,/^};/p" "$work/table.cpp" | grep -c '^    {')
  [ "$glyphs" = 256 ] || { echo "FAILED: $table has $glyphs glyphs"; failed=1; }
done
[ "$failed" = 0 ] && echo "the font step refuses what is not the ROM's grid and writes both tables"
exit "$failed"
