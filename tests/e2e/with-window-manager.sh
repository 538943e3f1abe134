#!/bin/sh
# Runs a command inside the current X display with openbox managing its windows: without a window
# manager, maximizing and size limits are only requests.
#
#   tests/e2e/with-window-manager.sh <command> [argument ...]
set -eu

openbox >/dev/null 2>&1 &
window_manager=$!
trap 'kill "$window_manager" 2>/dev/null || true' EXIT

tries=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
  tries=$((tries + 1))
  if [ "$tries" -gt 100 ]; then
    echo "openbox did not start" >&2
    exit 1
  fi
  sleep 0.1
done

"$@"
