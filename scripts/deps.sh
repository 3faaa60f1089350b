#!/usr/bin/env bash
# Installs the Debian packages that Vantor builds, runs and tests with, only
# those that are missing. Safe to run again.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config git
  qt6-base-dev qt6-base-dev-tools libgl-dev
  # Qt's own dialogs and buttons in Japanese: the qtbase catalogue.
  qt6-translations-l10n
  zlib1g-dev libdeflate-dev libfreetype-dev libfontconfig-dev libmpg123-dev
  qt6-multimedia-dev libfluidsynth-dev timgm6mb-soundfont
  libgtest-dev libgmock-dev libbenchmark-dev
  # The faces the tests name: DejaVu for the kinds, IPA for Japanese.
  fonts-dejavu-core fonts-ipafont-gothic fonts-ipafont-mincho fonts-cantarell
  # Device text in movies measures as on Windows: the metric twins of Times New Roman, Arial and Courier New.
  fonts-liberation2
  python3 python3-yaswfp
  # The install test checks the desktop entry and the project file types with
  # the desktop's own tools and looks for the started window from outside.
  desktop-file-utils shared-mime-info xdg-utils libglib2.0-bin x11-utils
  ffmpeg sox libsox-fmt-mp3
  clang libclang-rt-14-dev
  # Window tests run under Xvfb with a small window manager, so focus and activation act as on a desktop.
  xvfb xauth openbox x11-utils
  libavcodec-dev libavutil-dev libswscale-dev
  # Resampling WAVE sounds to the rates a movie's sound tags can name.
  libsamplerate0-dev
  # Window titles under X are written with xcb beside Qt.
  libxcb1-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
