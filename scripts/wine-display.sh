#!/bin/bash
# wine-display.sh start|stop STATE: one virtual X server for a whole test run.
# Test programs started at the same time with xvfb-run -a can pick the same
# display number and fail to start; one server for all of them cannot. The
# display number is kept in STATE (a file), where wine-run.sh finds it.
set -euo pipefail
action=$1 state=$2
case $action in
start)
  if [ -f "$state" ]; then
    read -r display pid < "$state" || true
    if [ -n "${pid:-}" ] && kill -0 "$pid" 2>/dev/null; then exit 0; fi
  fi
  for display in $(seq 100 199); do
    [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ] && continue
    Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp </dev/null >/dev/null 2>&1 &
    pid=$!
    for _ in $(seq 100); do
      [ -e "/tmp/.X11-unix/X$display" ] && { echo "$display $pid" > "$state"; exit 0; }
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill "$pid" 2>/dev/null || true
  done
  echo "wine-display: no X server could be started" >&2
  exit 1
  ;;
stop)
  if [ -f "$state" ]; then
    read -r display pid < "$state" || true
    [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null || true
    rm -f "$state"
  fi
  ;;
esac
