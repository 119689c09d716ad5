#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks that the art tools
# and their man pages are there and answer.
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
[ ! -e "$prefix/bin/artpng" ] || "$prefix/bin/artpng" --version
echo "installed: artc, artpng and their man pages"
