#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: offscreen, and the notice's suites once
# more on an X desktop with a window manager (scripts/xdesktop.sh), as offscreen nothing stacks.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
desktop=0
echo "== the notice's suites under Xvfb with openbox"
bash scripts/xdesktop.sh timeout 600 sh -c '
  status=0
  for t in ./build/test_platform ./build/test_tools; do
    "$t" --gtest_filter="Notice*" --gtest_brief=1 || status=1
  done
  exit $status' || desktop=$?
ctest --test-dir build --output-on-failure --parallel "$(nproc)" --timeout 300
if [ "$desktop" -ne 0 ]; then
  echo "The notice's suites failed under Xvfb with openbox (status $desktop)" >&2
  exit "$desktop"
fi
