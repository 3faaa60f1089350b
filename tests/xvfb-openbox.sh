#!/usr/bin/env bash
# Runs one test program on a private X display with a window manager, so that
# activation, focus and floating windows behave as on a desktop.
#
#   xvfb-openbox.sh PROGRAM [ARGUMENT...]
#
# Xvfb picks a free display itself (-displayfd), so entries that ctest runs in
# parallel never share one. Openbox runs on it, and the program starts only
# once openbox has announced itself on the root window. Where Xvfb or openbox
# is missing, or does not come up in time in any of a few attempts, nothing
# is run and the script exits with SKIP_CODE, which ctest reports as a
# skipped test (the reason is printed).
set -u

readonly SKIP_CODE=77
readonly START_LIMIT_SECONDS=${XVFB_OPENBOX_START_LIMIT:-30}
readonly START_ATTEMPTS=3
readonly SCREEN=${XVFB_OPENBOX_SCREEN:-1600x1200x24}

skip() {
  echo "xvfb-openbox: skipped: $*"
  exit "$SKIP_CODE"
}

[ $# -ge 1 ] || { echo "usage: $0 PROGRAM [ARGUMENT...]" >&2; exit 2; }
for tool in Xvfb openbox xprop; do
  command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed"
done

work=$(mktemp -d "${TMPDIR:-/tmp}/xvfb-openbox.XXXXXX") || skip "no scratch folder"
xvfb_pid=""
wm_pid=""
program_pid=""

stop() {
  local pid
  for pid in "$program_pid" "$wm_pid" "$xvfb_pid"; do
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
  done
  for pid in "$program_pid" "$wm_pid" "$xvfb_pid"; do
    [ -n "$pid" ] && wait "$pid" 2>/dev/null
  done
  rm -rf "$work"
}
trap stop EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

# The display takes no connections over the network; local programs reach it
# through its socket, without a cookie, as with a plain Xvfb.
unset XAUTHORITY

# Waits until COMMAND succeeds, giving up after the start limit.
wait_for() {
  local deadline=$((SECONDS + START_LIMIT_SECONDS))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

displayed() { [ -s "$work/display" ] && grep -q '^[0-9][0-9]*$' "$work/display"; }
alive() { kill -0 "$1" 2>/dev/null; }

# Starts Xvfb and openbox on it; false, with the reason in $failure, when
# either does not come up (both are stopped then).
start_display() {
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 "$SCREEN" -nolisten tcp \
    3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  if ! wait_for displayed_or_gone || ! displayed; then
    failure="Xvfb did not report a display within ${START_LIMIT_SECONDS}s: $(cat "$work/xvfb.log")"
    stop_display
    return 1
  fi
  export DISPLAY=":$(cat "$work/display")"
  # Openbox's own settings and caches stay in the scratch folder.
  XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" XDG_DATA_HOME="$work/data" \
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  if ! wait_for wm_ready_or_gone || ! alive "$wm_pid"; then
    failure="openbox did not start on $DISPLAY within ${START_LIMIT_SECONDS}s: $(cat "$work/openbox.log")"
    stop_display
    return 1
  fi
}
displayed_or_gone() { displayed || ! alive "$xvfb_pid"; }
wm_ready_or_gone() {
  alive "$wm_pid" || return 0
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}
stop_display() {
  local pid
  for pid in "$wm_pid" "$xvfb_pid"; do
    [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  done
  wm_pid=""
  xvfb_pid=""
}

# A start that fails on a busy machine is tried again before the tests are
# given up as skipped.
failure=""
started=false
for attempt in $(seq "$START_ATTEMPTS"); do
  if start_display; then
    started=true
    break
  fi
  echo "xvfb-openbox: attempt $attempt: $failure"
done
$started || skip "$failure"

echo "xvfb-openbox: running on $DISPLAY with openbox"
QT_QPA_PLATFORM=xcb "$@" &
program_pid=$!
wait "$program_pid"
status=$?
program_pid=""
exit "$status"
