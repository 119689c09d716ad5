#!/usr/bin/env bash
# DOS programs that artc make makes, in DOSBox (a VGA):
#   1. of strip280's own art (exported as one wide .XB, made again with
#      strip280's credit line): the same smoke test as STRIP280.COM's,
#      against strip280's screens and artpng's pictures of its views;
#   2. of a page with blinking cells (letters the VGA draws otherwise at nine
#      dots, line-drawing characters that carry the ninth dot, half blocks):
#      screenshots until both halves of the blink were caught, each pixel for
#      pixel artpng's nine-dot picture of that half; then Esc, exit code 0.
#
# usage: dosbox_made_test.sh <artc> <artpng> <programs folder> <work dir> <dosbox_smoke_test.sh>
#                            <BRKKEY.COM> <dos_expected_screen> <dos_screen_check>
# Exits 77 (skipped) when a tool it needs is not installed.
set -euo pipefail
artc=$1 artpng=$2 programs=$3 made=$4 smoke=$5 brkkey=$6 expected_screen=$7 screen_check=$8
credit=$(sed -n 's/.*CreditLine = MakeCountedText("\(.*\)");.*/\1/p' "$programs/strip280/strip280.cpp")
[ -n "$credit" ] || { echo "FAILED: no credit line found in strip280.cpp"; exit 1; }
rm -rf "$made"
mkdir -p "$made"
"$artc" export-strip "$programs/strip280/art/strip.txt" "$made/strip280.xb"
env -u ARTC_KIT_DIR "$artc" make "$made/strip280.xb" --name again --credit "$credit" --targets dos --out "$made/again"
bash "$smoke" strip280 "$made/again/AGAIN.COM" "$brkkey" "$expected_screen" "$screen_check" "$made/dosbox" \
  "$artpng" "$programs/strip280/art/strip.txt" || exit $?

. "$(dirname "$smoke")/dosbox_session.sh"
dosbox_begin "$made/blink"
# 25 rows of code page 437 bytes, each shorter than the screen, some
# blinking (SGR 5), some not.
{
  printf '\033[0;37;40m steady: MWTVXYZmvwx 0 \xC4\xCD\xC5\xCE\xDC\xDF\xDB\r\n'
  printf '\033[5;1;33;44m blinking: MWTVXYZmvwx 0 \xC4\xCD\xC5\xCE\xDC\xDF\xDB \033[0m\r\n\r\n'
  printf '\033[5;31;47m\xB0\xB1\xB2\xDB\xDC\xDF\xDD\xDE \033[0;32m steady \033[5;36m\xC9\xCD\xCD\xBB\xC8\xCD\xCD\xBC\033[0m'
  for _ in $(seq 21); do printf '\r\n '; done
} >"$made/blink.ans"
env -u ARTC_KIT_DIR "$artc" make "$made/blink.ans" --name blink --targets dos --out "$made/blink-made"
cp "$made/blink-made/BLINK.COM" "$work/c/BLINK.COM"
reference_pictures "$artpng" reference art "$made/blink.ans"

echo "== BLINK.COM: both halves of the blink, Esc"
write_batch BLINK
start_dosbox BLINK
seen=
for shot in $(seq 8); do
  screenshot "shot$shot"
  echo "screenshot $shot:"
  "$screen_check" "$work/shot$shot.rgb" - "$work/reference.rgb" "$work/reference-hidden.rgb" >"$work/shot$shot.log" ||
    { cat "$work/shot$shot.log"; fail "screenshot $shot is not artpng's picture"; }
  cat "$work/shot$shot.log"
  grep -q "the visible half" "$work/shot$shot.log" && seen="$seen visible"
  grep -q "the hidden half" "$work/shot$shot.log" && seen="$seen hidden"
  case $seen in *visible*hidden* | *hidden*visible*) break ;; esac
  sleep 0.1
done
case $seen in
  *visible*hidden* | *hidden*visible*) echo "both halves of the blink caught" ;;
  *) fail "the screenshots caught only the$seen half of the blink" ;;
esac
press Escape
finish 0
leave_dosbox
echo "PASSED: made programs in DOSBox"
