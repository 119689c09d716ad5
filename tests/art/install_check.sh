#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks that the art tools,
# their man pages, the art format notes and the font's licence notice are
# there and answer, that artc(1) names the notes where they were installed,
# and that the installed artc makes a program of every kit the build makes,
# with no compiler on the path.
#   install_check.sh <build folder>
set -eu
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$1" --prefix "$prefix" >/dev/null
"$prefix/bin/artc" --version
for page in artc artpng; do
  [ -f "$prefix/share/man/man1/$page.1" ] || { echo "missing man page $page.1"; exit 1; }
  if command -v man >/dev/null; then
    MANPATH="$prefix/share/man" man -w "$page"
    MANPATH="$prefix/share/man" MANWIDTH=80 man "$page" 2>&1 | grep -q "^NAME" || { echo "man $page shows no page"; exit 1; }
  fi
done
notes=$(find "$prefix/share/doc" -name ART-FORMAT.md)
[ -n "$notes" ] && [ -f "$notes" ] || { echo "the art format notes are not installed under share/doc"; exit 1; }
grep -qF "$notes" "$prefix/share/man/man1/artc.1" || { echo "artc.1 does not name $notes"; exit 1; }
! grep -q "@ART_FORMAT_NOTES@" "$prefix/share/man/man1/artc.1" || { echo "artc.1 keeps its placeholder"; exit 1; }
if [ -e "$prefix/bin/artpng" ]; then
  "$prefix/bin/artpng" --version
  # artpng carries the VGA ROM font: its licence notice comes with it.
  grep -q "CC BY-SA 4.0" "$(dirname "$notes")/FONT-LICENSE.txt" || { echo "the font's licence notice is not installed"; exit 1; }
fi

# The kit programs next to artc, which finds them there: artc make with no
# compiler on the path, from another folder, makes a program of each kit
# the build made (in <build>/kit), and the picture.
kit="$prefix/share/strip-viewer/kit"
[ -x "$kit/terminal-kit" ] || { echo "missing $kit/terminal-kit"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$prefix" "$work"' EXIT
printf 'made after install' >"$work/art.ans"
targets=terminal
outputs=(made)
for made in KIT.COM:dos:MADE.COM page.html:web:made.html; do
  IFS=: read -r file target output <<<"$made"
  [ -f "$1/kit/$file" ] || continue
  [ -f "$kit/$file" ] || { echo "the build's $file is not installed in $kit"; exit 1; }
  targets=$targets,$target
  outputs+=("$output")
done
[ -e "$prefix/bin/artpng" ] && targets=$targets,png && outputs+=(made.png)
(cd "$work" && env -u ARTC_KIT_DIR PATH=/nonexistent "$prefix/bin/artc" make art.ans --name made --targets "$targets" --out out)
for output in "${outputs[@]}"; do
  [ -s "$work/out/$output" ] || { echo "artc make made no $output"; exit 1; }
done
MANPATH="$prefix/share/man" MANWIDTH=80 man artc 2>/dev/null | grep -q "make" || { echo "man artc does not document make"; exit 1; }
echo "installed: artc, artpng, their man pages, $notes, the font's notice and the kit programs ($targets)"
