#!/bin/bash
# Runs a test program on a private X server with a window manager.
#   run-in-x11-session.sh program [arguments...]
set -u
. "$(dirname "$0")/x11session.sh"
trap stop_x_session EXIT
start_x_session || exit 1
unset WAYLAND_DISPLAY
QT_QPA_PLATFORM=xcb LANG=C.UTF-8 LC_ALL=C.UTF-8 "$@"
