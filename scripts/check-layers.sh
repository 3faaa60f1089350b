#!/usr/bin/env bash
# Fails when a source folder includes a folder it may not. The table below is
# the one place that says who may include whom; docs/ARCHITECTURE.md explains
# it. A folder always may include itself and Qt's non-widget modules.
#
#   scripts/check-layers.sh [SOURCE_ROOT]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

# folder (under src/)  →  the folders it may include, besides itself.
# A row for a single file (a path ending in .h or .cpp) holds over its folder's.
declare -A MAY_INCLUDE=(
  [platform]=""
  [platform/sound]="platform"
  [platform/av]="platform"
  [foundation]="platform"
  [swf/format]="foundation platform"
  [ascompiler]="platform swf/format"
  [model/timeline]="foundation platform swf/format"
  [model/library]="foundation platform swf/format model/timeline swf import/vector"
  [swf]="foundation platform swf/format model/timeline model/library import/vector media media/sound"
  [swf/mdlSWFTag.h]="foundation platform swf/format swf"
  [swf/mdlSWFTag.cpp]="foundation platform swf/format swf"
  [import/vector]="foundation platform swf/format swf"
  [media]="foundation platform"
  [media/sound]="foundation platform platform/sound model/library"
  [project]="foundation platform swf/format model/timeline model/library swf import/vector media media/sound"
  [authoring]="foundation platform swf/format model/timeline model/library swf import/vector media media/sound project ascompiler"
  [player]="foundation platform platform/sound platform/av swf/format"
  [ui/controls]="foundation platform"
  [ui/shell]="foundation platform swf/format model/timeline model/library swf import/vector media media/sound project authoring player ui/controls"
  [ui/player]="foundation platform platform/sound swf/format model/timeline model/library swf media media/sound project player ui/controls ui/shell"
  [ui]="foundation platform platform/sound swf/format model/timeline model/library swf import/vector media media/sound project authoring ascompiler player ui/controls ui/shell ui/player ui/main ui/library ui/properties ui/panels ui/script ui/filters ui/options"
  [app]="*"
)
# Folders below the windows never see Qt Widgets (their libraries do not link it).
NO_WIDGETS="platform foundation swf model import media project ascompiler authoring player"

# One pass over every quoted include ("file:line:#include \"dir/x.h\""),
# judged against the table by awk.
table=$(for key in "${!MAY_INCLUDE[@]}"; do printf '%s\t%s\n' "$key" "${MAY_INCLUDE[$key]}"; done)
failures=$(
  find src -name '*.cpp' -o -name '*.h' | sort |
    xargs grep -HE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[^"]+/[^"]+"' |
    awk -v table="$table" '
      BEGIN {
        n = split(table, rows, "\n")
        for (i = 1; i <= n; i++) { split(rows[i], kv, "\t"); may[kv[1]] = " " kv[2] " " }
      }
      function rowOf(path,   dir) {
        if (path in may) return path
        dir = path
        while (sub(/\/[^\/]*$/, "", dir)) if (dir in may) return dir
        return ""
      }
      {
        file = $0; sub(/:.*/, "", file)
        header = $0; sub(/^[^"]*"/, "", header); sub(/".*/, "", header)
        if ((getline dummy < ("src/" header)) < 0) next   # a local or generated header
        close("src/" header)
        path = file; sub(/^src\//, "", path)
        key = rowOf(path)
        if (key == "") { print "check-layers: " file ": its folder has no row in the table" > "/dev/stderr"; bad++; next }
        own = key; if (own ~ /\.(h|cpp)$/) sub(/\/[^\/]*$/, "", own)
        target = header; sub(/\/[^\/]*$/, "", target)
        if (target == own || may[key] ~ / \* / || index(may[key], " " target " ")) next
        # The windows other than controls, shell and player share one row.
        if (key == "ui" && target ~ /^ui\//) next
        print "check-layers: " file " includes " header " (" key " may not include " target ")" > "/dev/stderr"
        bad++
      }
      END { print bad + 0 }'
)

for top in $NO_WIDGETS; do
  [ -d "src/$top" ] || continue
  if hits=$(grep -rnE '#[[:space:]]*include[[:space:]]*<(QtWidgets|QWidget|QDialog|QApplication|QMainWindow|QMessageBox|QFileDialog)[/>]' "src/$top"); then
    echo "check-layers: Qt Widgets below the windows:" >&2
    echo "$hits" >&2
    failures=$((failures + 1))
  fi
done

if [ "$failures" -gt 0 ]; then
  echo "check-layers: $failures include(s) break the layers" >&2
  exit 1
fi
echo "check-layers: every include keeps to the layers"
