#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through ctest.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh
# Every include keeps to the layers before anything is built.
./scripts/check-layers.sh
# The maps a newcomer reads (READMEs, docs, header file maps) name what exists.
./scripts/check-maps.sh
./scripts/build.sh
export QT_QPA_PLATFORM=offscreen
cd build
# Every test carries its own limit (VANTOR_TEST_TIMEOUT in CMakeLists.txt, a
# minute); this is the limit of any test that does not.
ctest --output-on-failure -j "${JOBS:-$(nproc)}" --timeout 60
