#!/usr/bin/env bash
# Fails when a map a newcomer reads has drifted from the code:
#  - a folder of src/ without its README.md;
#  - a name in backquotes in docs/ARCHITECTURE.md, the Layout part of
#    README.md or a folder's README.md that no source file holds (a class,
#    function or file that was renamed or removed); "Name…" stands for the
#    names that begin so;
#  - a header's file map (comment lines "//   File.cpp   what it holds", as
#    frmMain.h has) that names a file its folder lacks, or leaves out one of
#    the header's own split files (Stem*.cpp beside Stem.h).
#
#   scripts/check-maps.sh [SOURCE_ROOT]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

bad=0
fail() { echo "check-maps: $*" >&2; bad=$((bad + 1)); }

while IFS= read -r dir; do
  [ -f "$dir/README.md" ] || fail "$dir has no README.md"
done < <(find src -mindepth 1 -type d | sort)

# Every word of the sources once (with Class::member forms), and every file
# name of the tree, to look the maps' names up in.
words=$(mktemp)
files=$(mktemp)
trap 'rm -f "$words" "$files"' EXIT
find src -name '*.h' -o -name '*.cpp' | xargs cat |
  grep -oE '[A-Za-z_][A-Za-z0-9_]*(::[A-Za-z_][A-Za-z0-9_]*)*' | sort -u > "$words"
for top in src tests tools bench fuzz scripts resources; do
  [ -d "$top" ] && find "$top" -type f -printf '%f\n'
done | sort -u > "$files"
test_programs=$(find tests -mindepth 1 -type d ! -path 'tests/data*' | sed 's|^tests/||; s|/|_|g; s|^|test_|')

# The backquoted names of one map (README.md: only its Layout part, the rest
# being commands and options for the user).
names_of() {
  case "$1" in
    README.md) awk '/^## /{on = ($0 ~ /^## Layout/)} on' "$1" ;;
    *) cat "$1" ;;
  esac | grep -oE '`[^`]+`' | tr -d '`'
}

check_name() { # map name
  local map=$1 name=$2
  case "$name" in
    *' '* | *'*'* | -* | '#'* | '~'* | /* | build/* | P/*) return ;; # commands, patterns, install places
  esac
  if [[ $name == *… ]]; then
    grep -q "^${name%…}" "$words" || fail "$map: no name in src/ begins with ${name%…}"
  elif [[ $name == */* || $name =~ \.[a-z]+$ ]]; then
    [ -e "${name%/}" ] || grep -qxF "$name" "$files" || fail "$map: names $name, which does not exist"
  elif [[ $name == test_* ]]; then
    # One test program per folder of tests/ (cmake/VantorTargets.cmake).
    grep -qxF "$name" <<< "$test_programs" || fail "$map: names $name, which no folder of tests/ makes"
  elif [[ $name == vantor* ]]; then
    # Libraries and programs: named by the build files.
    grep -rqw -- "$name" CMakeLists.txt cmake tools src/app || fail "$map: names $name, which no build file makes"
  else
    grep -qxF -- "$name" "$words" || fail "$map: names $name, which no source file holds"
  fi
}

for map in docs/ARCHITECTURE.md README.md $(find src -name README.md | sort); do
  while IFS= read -r name; do check_name "$map" "$name"; done < <(names_of "$map")
done

# Headers that map the files their code is split into.
while IFS= read -r header; do
  dir=$(dirname "$header")
  stem=$(basename "$header" .h)
  mapped=$(grep -oE '^//[[:space:]]+[A-Za-z0-9_]+\.(cpp|h)([[:space:]]|$)' "$header" | awk '{print $2}')
  for f in $mapped; do
    [ -f "$dir/$f" ] || fail "$header maps $f, which is not in $dir"
  done
  for f in "$dir/$stem"*.cpp; do
    [ -e "$f" ] || continue
    grep -qxF "$(basename "$f")" <<< "$mapped" || fail "$header leaves $(basename "$f") out of its map"
  done
done < <(grep -rlE '^//[[:space:]]+[A-Za-z0-9_]+\.cpp[[:space:]]' src --include='*.h' | sort)

if [ "$bad" -gt 0 ]; then
  echo "check-maps: $bad place(s) where a map and the code disagree" >&2
  exit 1
fi
echo "check-maps: every map names what exists"
