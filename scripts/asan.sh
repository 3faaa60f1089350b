#!/usr/bin/env bash
# Builds the whole tree and its tests with AddressSanitizer + UBSan (Debug)
# into build-asan/ and runs ctest there. Too slow for CI; run it by hand.
#   scripts/asan.sh [ctest arguments...]
set -uo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD_DIR=${BUILD_DIR:-build-asan}
JOBS=${JOBS:-3}

generator=()
if command -v ninja >/dev/null 2>&1; then generator=(-G Ninja); fi
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
  cmake -S . -B "$BUILD_DIR" "${generator[@]}" -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" || exit 1
fi
cmake --build "$BUILD_DIR" -j "$JOBS" || exit 1

# Leaks are not chased here; reports from Qt and system libraries are
# suppressed by tests/sanitizer/*.supp.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:allocator_may_return_null=1:suppressions=$ROOT/tests/sanitizer/asan.supp}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1:suppressions=$ROOT/tests/sanitizer/ubsan.supp}
export QT_QPA_PLATFORM=offscreen
cd "$BUILD_DIR" && ctest -j "$JOBS" --output-on-failure "$@"
