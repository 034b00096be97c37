#!/usr/bin/env bash
# Configures and builds Termbench in ./build (or $BUILD_DIR): everything, or only the targets
# named in $BUILD_TARGETS, with $BUILD_JOBS jobs (default: the number of cores). Further
# arguments go to the configure step.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
targets=()
for t in ${BUILD_TARGETS:-}; do targets+=(--target "$t"); done
cmake --build "$BUILD_DIR" --parallel "${BUILD_JOBS:-$(nproc)}" "${targets[@]}"
