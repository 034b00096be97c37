#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: offscreen, and the notice's suites, the
# forms' closes and the rows of the upgrade console's system parameters once more on an X desktop
# with a window manager (scripts/xdesktop.sh), as offscreen nothing stacks, no mouse clicks and no
# window system queues input.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
desktop=0
echo "== the notice's suites, the forms' closes and 系统参数's rows under Xvfb with openbox"
bash scripts/xdesktop.sh timeout 600 sh -c '
  status=0
  ./build/test_platform --gtest_filter="Notice*:Desktop*:DialogsTest.*" --gtest_brief=1 || status=1
  ./build/test_tools --gtest_filter="Notice*:Desktop*:SysParaOnDesktop.*" --gtest_brief=1 || status=1
  ./build/test_console --gtest_filter="ToolWindowTest.*:UpdateConsoleMenu.*" --gtest_brief=1 || status=1
  exit $status' || desktop=$?
ctest --test-dir build --output-on-failure --parallel "$(nproc)" --timeout 300
if [ "$desktop" -ne 0 ]; then
  echo "The tests under Xvfb with openbox failed (status $desktop)" >&2
  exit "$desktop"
fi
