#!/usr/bin/env bash
# Installs what is missing, builds the program and its libraries, installs them into the
# program folder app/ and starts Termbench there. Config.INI, TermFile.ini, COMconfig.ini and
# Log/ live in app/, so they survive a rebuild or a deleted build/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD_DIR=${BUILD_DIR:-build}
BUILD_TARGETS="termbench zlib basekit sechub" bash scripts/build.sh
APP_DIR=${APP_DIR:-app}
mkdir -p "$APP_DIR"
install -m 755 "$BUILD_DIR/termbench" "$APP_DIR/termbench"
install -m 755 "$BUILD_DIR/zlib" "$APP_DIR/zlib"
for lib in "$BUILD_DIR"/basekit/libbasekit.so* "$BUILD_DIR"/sechub/libsechub.so*; do
  [ -e "$lib" ] && cp -P "$lib" "$APP_DIR/"
done
exec "$APP_DIR/termbench" "$@"
