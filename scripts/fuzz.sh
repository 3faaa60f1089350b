#!/usr/bin/env bash
# Builds the libFuzzer programs (clang, AddressSanitizer + UBSan) into
# build-fuzz/ and runs each for SECONDS seconds (default 60), seeded from
# fuzz/<name>/seeds, fuzz/<name>/regressions and the files that the lines
# "folder pattern" of fuzz/<name>/seed-folders name (folders relative to the
# source tree). A crash, leak, timeout or out-of-memory input is
# copied into fuzz/<name>/regressions/, where test_fuzz replays it.
#   scripts/fuzz.sh [SECONDS] [target...]
set -uo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
SECONDS_EACH=${1:-60}
shift || true
BUILD_DIR=${BUILD_DIR:-build-fuzz}
JOBS=${JOBS:-4}

generator=()
if command -v ninja >/dev/null 2>&1; then generator=(-G Ninja); fi
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVANTOR_FUZZ=ON -DVANTOR_BUILD_UI=OFF -DVANTOR_BUILD_TESTS=OFF -DVANTOR_BUILD_BENCH=OFF || exit 1
fi

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for dir in fuzz/*/; do
    name=$(basename "$dir")
    ls "$dir"*.cpp >/dev/null 2>&1 && targets+=("$name")
  done
fi
cmake --build "$BUILD_DIR" -j "$JOBS" --target "${targets[@]/#/fuzz_}" || exit 1

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
export QT_QPA_PLATFORM=offscreen
export TMPDIR=$ROOT/$BUILD_DIR/fuzz/tmp
mkdir -p "$TMPDIR"

status=0
for name in "${targets[@]}"; do
  dir=$ROOT/fuzz/$name
  work=$ROOT/$BUILD_DIR/fuzz/corpus/$name
  artifacts=$ROOT/$BUILD_DIR/fuzz/artifacts/$name
  mkdir -p "$work" "$artifacts" "$dir/regressions"
  # Seeds: the committed ones and the files the seed-folders list names.
  seeds=("$work")
  [ -d "$dir/seeds" ] && seeds+=("$dir/seeds")
  seeds+=("$dir/regressions")
  if [ -f "$dir/seed-folders" ]; then
    extra=$ROOT/$BUILD_DIR/fuzz/more-seeds/$name
    rm -rf "$extra"
    mkdir -p "$extra"
    while read -r folder pattern; do
      [ -z "$folder" ] && continue
      find "$ROOT/$folder" -type f -name "$pattern" -exec cp -t "$extra" {} +
    done <"$dir/seed-folders"
    seeds+=("$extra")
  fi
  # Flags of the target's own (fuzz/<name>/options), after the common ones.
  options=()
  [ -f "$dir/options" ] && read -r -a options <"$dir/options"
  # Leaks off for the inputs is leaks off at the exit too.
  asan=$ASAN_OPTIONS
  [[ " ${options[*]} " == *" -detect_leaks=0 "* ]] && asan=${asan//detect_leaks=1/detect_leaks=0}
  log=$ROOT/$BUILD_DIR/fuzz/logs/$name.log
  mkdir -p "$(dirname "$log")"
  echo "== fuzz_$name: ${SECONDS_EACH}s (log: $log)"
  ASAN_OPTIONS=$asan "$ROOT/$BUILD_DIR/fuzz/fuzz_$name" -max_total_time="$SECONDS_EACH" -timeout=10 \
    -rss_limit_mb=2048 -malloc_limit_mb=1024 -print_final_stats=1 \
    -artifact_prefix="$artifacts/" "${options[@]}" "${seeds[@]}" >"$log" 2>&1
  rc=$?
  grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$log"
  [ $rc -ne 0 ] && grep -E -A 40 'ERROR|runtime error' "$log" | head -n 60
  found=0
  for f in "$artifacts"/*; do
    [ -f "$f" ] || continue
    cp "$f" "$dir/regressions/$(basename "$f")"
    rm -f "$f"
    found=1
  done
  if [ $rc -ne 0 ] || [ $found -ne 0 ]; then
    echo "fuzz_$name: FAILED (inputs copied into fuzz/$name/regressions/)"
    status=1
  fi
done
exit $status
