#!/usr/bin/env bash
# Installs the Debian 12 packages Termbench needs to build, test and run: only those missing.
# A machine that has them all is left alone and needs no network.
set -euo pipefail

# Real package names only: a virtual name never reads as installed.
PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache git
  clang libclang-rt-14-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-serialport-dev qt6-translations-l10n
  libssl-dev libxlsxwriter-dev libzip-dev zlib1g-dev
  fonts-wqy-microhei
  python3
  # The notice speaks to the window manager through Qt's X connection; its tests run on an X
  # desktop of their own (scripts/xdesktop.sh) and click there as the operator does.
  libxcb1-dev
  xvfb openbox xdotool x11-utils
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
