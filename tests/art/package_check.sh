#!/usr/bin/env bash
# Builds the package (cmake --build <tree> --target package) from a Release
# tree without sanitizers beside the given build, checks what the .tar.gz
# and the .deb hold, and runs artc make from each unpacked into a fresh
# folder, with PATH=/usr/bin:/bin and under strace: it makes all four
# outputs and runs no other program.
#   package_check.sh <source folder> <build folder>
# The Release tree (<build>/package-tree) stays for the next run, and it
# uses the build's browser build rather than making another. It is made with
# the build's choices of the DOS and browser builds; a kit that the build
# does not make is said and left out of the checks.
set -euo pipefail
source_dir=$1
build=$(cd "$2" && pwd)
tree=$build/package-tree
here=$(cd "$(dirname "$0")" && pwd)

cached() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
generator=$(cached CMAKE_GENERATOR)
options=(-DCMAKE_BUILD_TYPE=Release -DSTRIP_SANITIZE=OFF -DSTRIP_BUILD_TESTS=OFF -DSTRIP_BUILD_BENCH=OFF
         -DSTRIP_BUILD_DOS="$(cached STRIP_BUILD_DOS)" -DSTRIP_BUILD_WEB="$(cached STRIP_BUILD_WEB)")
web_tree=$(cached STRIP_WEB_BUILD_DIR)
[ -n "$web_tree" ] && options+=(-DSTRIP_WEB_BUILD_DIR="$web_tree")

jobs=$(nproc)
[ "$jobs" -gt 4 ] && jobs=4
mkdir -p "$tree"
cmake -S "$source_dir" -B "$tree" -G "$generator" "${options[@]}" >"$tree/configure.log" 2>&1 ||
  { cat "$tree/configure.log"; exit 1; }
rm -f "$tree"/strip-viewers*.tar.gz "$tree"/strip-viewers*.deb
cmake --build "$tree" -j"$jobs" --target package >"$tree/build.log" 2>&1 || { tail -40 "$tree/build.log"; exit 1; }
tarball=$(ls "$tree"/strip-viewers-*.tar.gz)
deb=$(ls "$tree"/strip-viewers_*.deb)
echo "built $(basename "$tarball") ($(stat -c %s "$tarball") bytes) and $(basename "$deb") ($(stat -c %s "$deb") bytes)"

# What the package holds: the tools, their man pages, the format notes, the
# font's licence notice and the kits this build makes.
expected=(bin/artc bin/artpng share/man/man1/artc.1 share/man/man1/artpng.1
          share/doc/strip_viewers/ART-FORMAT.md share/doc/strip_viewers/FONT-LICENSE.txt
          share/strip-viewer/kit/terminal-kit)
targets=terminal,png
outputs=(dusk dusk.png)
if [ -f "$build/kit/KIT.COM" ]; then
  expected+=(share/strip-viewer/kit/KIT.COM); targets+=,dos; outputs+=(DUSK.COM)
else
  echo "this build makes no KIT.COM: the package is checked without it"
fi
if [ -f "$build/kit/page.html" ]; then
  expected+=(share/strip-viewer/kit/page.html); targets+=,web; outputs+=(dusk.html)
else
  echo "this build makes no kit page: the package is checked without it"
fi
tar_list=$(tar -tzf "$tarball")
deb_list=$(dpkg-deb -c "$deb" | awk '{print $NF}')
top=$(basename "$tarball" .tar.gz)
for file in "${expected[@]}"; do
  grep -qxF "$top/$file" <<<"$tar_list" || { echo "$(basename "$tarball") holds no $top/$file"; exit 1; }
  grep -qxF "./usr/$file" <<<"$deb_list" || { echo "$(basename "$deb") holds no ./usr/$file"; exit 1; }
done
[ "$(dpkg-deb -f "$deb" Package)" = strip-viewers ] || { echo "the .deb is not named strip-viewers"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/tar" "$work/deb"
tar -xzf "$tarball" -C "$work/tar"
dpkg-deb -x "$deb" "$work/deb"

# Nothing in it needs a sanitizer's run-time library.
for program in "$work/tar/$top"/bin/* "$work/tar/$top/share/strip-viewer/kit/terminal-kit"; do
  if readelf -d "$program" 2>/dev/null | grep -E 'NEEDED.*(asan|ubsan|lsan|tsan)'; then
    echo "$program needs a sanitizer's run-time library"; exit 1
  fi
done

# strace, where it can trace here, shows every program started; without it
# the make runs with no program on the path at all.
traced=()
if command -v strace >/dev/null && strace -f -qq -o /dev/null /bin/true 2>/dev/null; then
  traced=(strace -f -qq -e trace=process -o "$work/trace")
else
  echo "strace cannot trace here: the make runs with PATH=/nonexistent instead"
fi
printf '\033[1;33mmade from the package\033[0m' >"$work/art.ans"
for artc in "$work/tar/$top/bin/artc" "$work/deb/usr/bin/artc"; do
  out=$work/out-$(basename "$(dirname "$(dirname "$artc")")")
  path=/usr/bin:/bin
  [ ${#traced[@]} -eq 0 ] && path=/nonexistent
  (cd "$work" && env -i PATH="$path" HOME="$work" LANG=C.UTF-8 "${traced[@]}" "$artc" make art.ans --name dusk \
     --targets "$targets" --out "$out") || { echo "$artc make failed"; exit 1; }
  for output in "${outputs[@]}"; do
    [ -s "$out/$output" ] || { echo "$artc make made no $output"; exit 1; }
  done
  if [ ${#traced[@]} -gt 0 ]; then
    execs=$(grep -cE '(^|[ ])execve(at)?\(' "$work/trace" || true)
    children=$(grep -cE '(^|[ ])(fork|vfork|clone|clone3)\(' "$work/trace" || true)
    if [ "$execs" -ne 1 ] || [ "$children" -ne 0 ]; then
      echo "$artc make started other programs or processes:"; cat "$work/trace"; exit 1
    fi
  fi
  echo "$artc: made ${outputs[*]}, running no other program"
done
bash "$here/static_check.sh" "$work/tar/$top/share/strip-viewer/kit/terminal-kit" "$out/dusk"
