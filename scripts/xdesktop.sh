#!/usr/bin/env bash
# Runs a command on an X desktop of its own: Xvfb on the first free display from
# $XDESKTOP_FIRST (default 90) to $XDESKTOP_LAST (default 119), with the window manager openbox,
# QT_QPA_PLATFORM=xcb. Both are ended when the command ends, whatever its result; the script exits
# with the command's status.
#   bash scripts/xdesktop.sh ./build/test_platform --gtest_filter='Notice*'
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: $0 command [arguments...]" >&2; exit 2; }

work=$(mktemp -d)
xvfb=""
wm=""
spy=""
command=""
finish() {
  # Only the processes started here, by their ids.
  for pid in $command $spy $wm $xvfb; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in $command $spy $wm $xvfb; do
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap finish EXIT
trap 'exit 143' TERM INT HUP

# The X server tells on the file descriptor of -displayfd when it takes connections; one that
# cannot have the display (another server holds it) ends and closes it without a word.
display=""
for n in $(seq "${XDESKTOP_FIRST:-90}" "${XDESKTOP_LAST:-119}"); do
  [ -e "/tmp/.X$n-lock" ] && continue
  mkfifo "$work/ready"
  Xvfb ":$n" -screen 0 1366x768x24 -nolisten tcp -displayfd 3 3>"$work/ready" >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  if read -r -t 60 answer <"$work/ready" && [ "$answer" = "$n" ]; then
    display=":$n"
    rm -f "$work/ready"
    break
  fi
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
  xvfb=""
  rm -f "$work/ready"
done
if [ -z "$display" ]; then
  echo "xdesktop: no X display free from :${XDESKTOP_FIRST:-90} to :${XDESKTOP_LAST:-119}" >&2
  cat "$work/xvfb.log" >&2 2>/dev/null || true
  exit 1
fi
export DISPLAY=$display

# The window manager has taken the display once it names itself on the root window
# (_NET_SUPPORTING_WM_CHECK). xprop -spy prints the root's properties at once and then each that
# changes; the property is asked for directly too when a second passes without a word, should it
# have been set before xprop listened.
openbox >"$work/openbox.log" 2>&1 &
wm=$!
coproc SPY { exec xprop -root -spy 2>/dev/null; }
spy=$SPY_PID
spy_out=${SPY[0]}
wm_named() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
managed=""
deadline=$((SECONDS + 60))
while [ $SECONDS -lt $deadline ] && kill -0 "$wm" 2>/dev/null; do
  if read -r -t 1 line <&"$spy_out"; then
    [[ $line == _NET_SUPPORTING_WM_CHECK*"window id"* ]] || continue
  elif ! wm_named; then
    continue
  fi
  managed=yes
  break
done
kill "$spy" 2>/dev/null || true
wait "$spy" 2>/dev/null || true
spy=""
if [ -z "$managed" ] || ! kill -0 "$wm" 2>/dev/null; then
  echo "xdesktop: openbox did not take $display" >&2
  cat "$work/openbox.log" >&2
  exit 1
fi

# In the background, so that a signal to this script ends the command and the desktop at once.
QT_QPA_PLATFORM=xcb "$@" &
command=$!
status=0
wait "$command" || status=$?
command=""
exit "$status"
