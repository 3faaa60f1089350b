#!/usr/bin/env bash
# scripts/check-maps.sh on a small tree: it passes while every map names what
# exists, and each kind of drift (a folder without its README, a name no
# source holds, a file map that names a missing file or leaves a split file
# out) fails it with a line saying where.
set -euo pipefail

check=$1
. "$(dirname "$0")/../shell-test.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A sound tree: two folders with their READMEs, a class split over two files
# that its header maps, the maps' names all held by the sources.
make_tree() {
  rm -rf "$work/tree"
  mkdir -p "$work/tree"/{src/shop/till,docs,tests/shop,tools,bench,fuzz,scripts,resources}
  cd "$work/tree"
  cat > README.md <<'MD'
# Shop
`not checked outside the layout`
## Layout
| folder | holds |
|---|---|
| src/shop | the `Till` and `Shelf…` classes |
MD
  echo 'The road of a sale: `Till::Ring` in `TillRing.cpp`, tested by `test_shop`.' > docs/ARCHITECTURE.md
  echo 'The shop: `Till`, `ShelfRow`.' > src/shop/README.md
  echo 'The till drawer.' > src/shop/till/README.md
  cat > src/shop/Till.h <<'H'
#pragma once
// A till. Its code is split by role:
//   Till.cpp       the drawer
//   TillRing.cpp   ringing a sale up
class Till { void Ring(); };
struct ShelfRow {};
H
  echo '#include "shop/Till.h"' > src/shop/Till.cpp
  echo 'void Till::Ring() {}' > src/shop/TillRing.cpp
  cd - > /dev/null
}

expect_pass() {
  bash "$check" "$work/tree" > "$work/out" 2>&1 || { cat "$work/out"; fail "$1: refused a sound tree"; }
  echo "ok: $1"
}

expect_fault() { # what, the line the check must print
  if bash "$check" "$work/tree" > "$work/out" 2>&1; then
    fail "$1: passed"
  fi
  grep -qF -- "$2" "$work/out" || { cat "$work/out"; fail "$1: did not say \"$2\""; }
  echo "ok: $1"
}

make_tree
expect_pass "a tree whose maps are true"

make_tree
rm "$work/tree/src/shop/till/README.md"
expect_fault "a folder without its README" "src/shop/till has no README.md"

make_tree
echo 'And `Drawer`.' >> "$work/tree/src/shop/README.md"
expect_fault "a name no source holds" "src/shop/README.md: names Drawer, which no source file holds"

make_tree
sed -i 's/`Shelf…`/`Rack…`/' "$work/tree/README.md"
expect_fault "a prefix no name begins with" "no name in src/ begins with Rack"

make_tree
sed -i 's/TillRing.cpp`/TillSale.cpp`/' "$work/tree/docs/ARCHITECTURE.md"
expect_fault "a file the docs name that is gone" "names TillSale.cpp, which does not exist"

make_tree
sed -i 's/test_shop/test_shops/' "$work/tree/docs/ARCHITECTURE.md"
expect_fault "a test program no folder makes" "names test_shops, which no folder of tests/ makes"

make_tree
mv "$work/tree/src/shop/TillRing.cpp" "$work/tree/src/shop/TillSale.cpp"
expect_fault "a map naming a file that is gone" "src/shop/Till.h maps TillRing.cpp, which is not in src/shop"
grep -qF "src/shop/Till.h leaves TillSale.cpp out of its map" "$work/out" || fail "the new split file was not named"
echo "ok: a split file the map leaves out"
