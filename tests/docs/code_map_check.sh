#!/usr/bin/env bash
# Checks CODE-MAP.md against the tree: every tracked file has its line, or
# lies in a folder that has one (a fuzz corpus, a fixture folder), and every
# line names a file or folder that exists.
#   code_map_check.sh <top folder>
set -euo pipefail
top=${1:?usage: code_map_check.sh <top folder>}
map="$top/CODE-MAP.md"
[ -f "$map" ] || { echo "no CODE-MAP.md in $top"; exit 1; }

# The paths the map names: each line "- `path` — ...".
mapfile -t named < <(sed -n 's/^- `\([^`]*\)`.*/\1/p' "$map")
[ ${#named[@]} -gt 0 ] || { echo "CODE-MAP.md names no file"; exit 1; }

# The tracked files; without git (an unpacked copy), every file but the
# build folders and installed packages.
if git -C "$top" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git -C "$top" ls-files)
else
  mapfile -t files < <(cd "$top" && find . -type f ! -path './build*' ! -path './out/*' \
    ! -path '*/node_modules/*' ! -path './.git/*' | sed 's|^\./||' | sort)
fi

status=0
declare -A listed=()
folders=()
for path in "${named[@]}"; do
  if [[ $path == */ ]]; then
    [ -d "$top/$path" ] || { echo "CODE-MAP.md names a folder that does not exist: $path"; status=1; }
    folders+=("$path")
  else
    [ -e "$top/$path" ] || { echo "CODE-MAP.md names a file that does not exist: $path"; status=1; }
    listed["$path"]=1
  fi
done

for file in "${files[@]}"; do
  [ -n "${listed[$file]:-}" ] && continue
  covered=0
  for folder in "${folders[@]}"; do
    if [[ $file == "$folder"* ]]; then covered=1; break; fi
  done
  [ $covered -eq 1 ] || { echo "CODE-MAP.md has no line for $file"; status=1; }
done
[ $status -eq 0 ] && echo "CODE-MAP.md: ${#named[@]} lines, ${#files[@]} files, all in step"
exit $status
