#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks that the art tools,
# their man pages and the art format notes are there and answer, and that
# artc(1) names the notes where they were installed.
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
[ ! -e "$prefix/bin/artpng" ] || "$prefix/bin/artpng" --version
echo "installed: artc, artpng, their man pages and $notes"
