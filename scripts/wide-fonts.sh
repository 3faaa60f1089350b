#!/usr/bin/env bash
# Lays out a second font set for the tests: the font packages a desktop
# commonly has beside ours, unpacked (not installed) under build/wide-fonts,
# with a fonts.conf that adds them and their rules to the system's own
# configuration. Prints that fonts.conf's path. Safe to run again.
#
#   FONTCONFIG_FILE=$(scripts/wide-fonts.sh) ctest -L fonts
set -euo pipefail
cd "$(dirname "$0")/.."
PACKAGES=(fonts-dejavu-extra fonts-noto-mono fonts-urw-base35 fonts-liberation fonts-droid-fallback)
dir=$(realpath -m "${BUILD_DIR:-build}/wide-fonts")
conf=$dir/fonts.conf
if [ ! -f "$conf" ]; then
  rm -rf "$dir"
  mkdir -p "$dir/debs" "$dir/root"
  fetch() { (cd "$dir/debs" && apt-get download "${PACKAGES[@]}") >&2; }
  if ! fetch; then
    SUDO=""
    if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
    $SUDO apt-get update -qq >&2
    fetch
  fi
  for deb in "$dir"/debs/*.deb; do dpkg-deb -x "$deb" "$dir/root"; done
  {
    echo '<?xml version="1.0"?>'
    echo '<!DOCTYPE fontconfig SYSTEM "fonts.dtd">'
    echo '<fontconfig>'
    echo '  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>'
    echo "  <dir>$dir/root/usr/share/fonts</dir>"
    # The packages' own rules, as their links in conf.d would add them.
    find "$dir/root" -path '*conf.avail/*.conf' | sort | while read -r rule; do
      echo "  <include ignore_missing=\"yes\">$rule</include>"
    done
    echo "  <cachedir>$dir/cache</cachedir>"
    echo '</fontconfig>'
  } > "$conf.part"
  # The cache made once here, not by each test program that starts at the
  # same time as the others.
  FONTCONFIG_FILE="$conf.part" fc-cache >&2
  mv "$conf.part" "$conf"
fi
echo "$conf"
