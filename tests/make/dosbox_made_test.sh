#!/usr/bin/env bash
# The DOS program that artc make makes of strip280's own art (exported as
# one wide .XB, made again with strip280's credit line) in DOSBox: the same
# smoke test as STRIP280.COM's, against strip280's screens.
#
# usage: dosbox_made_test.sh <artc> <programs folder> <work dir> <dosbox_smoke_test.sh> <its arguments after the .COM>
set -euo pipefail
artc=$1 programs=$2 work=$3 smoke=$4
shift 4
credit=$(sed -n 's/.*CreditLine = MakeCountedText("\(.*\)");.*/\1/p' "$programs/strip280/strip280.cpp")
[ -n "$credit" ] || { echo "FAILED: no credit line found in strip280.cpp"; exit 1; }
rm -rf "$work"
mkdir -p "$work"
"$artc" export-strip "$programs/strip280/art/strip.txt" "$work/strip280.xb"
env -u ARTC_KIT_DIR "$artc" make "$work/strip280.xb" --name again --credit "$credit" --targets dos --out "$work/made"
exec bash "$smoke" strip280 "$work/made/AGAIN.COM" "$@"
