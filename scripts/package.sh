#!/usr/bin/env bash
# Builds the program and makes its Debian package, build/package/vantor_<version>_<arch>.deb
# (install it with `sudo apt install ./build/package/vantor_*.deb`).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
./scripts/build.sh
command -v dpkg-shlibdeps >/dev/null || { echo "package.sh: dpkg-shlibdeps is missing (apt install dpkg-dev)" >&2; exit 1; }
(cd "$BUILD_DIR" && cpack -G DEB -B package)
ls -1 "$BUILD_DIR"/package/vantor_*.deb
