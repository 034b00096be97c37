#!/usr/bin/env bash
# Makes docs/main-window.png, the README's picture of the main window, offscreen.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD_TARGETS=screenshot bash scripts/build.sh
mkdir -p docs
QT_QPA_PLATFORM=offscreen "${BUILD_DIR:-build}/screenshot" docs/main-window.png
echo "docs/main-window.png"
