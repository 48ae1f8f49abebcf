#!/bin/bash
# Runs a test program as a Wayland client: weston, nested on a private X server.
#   run-in-weston.sh program [arguments...]
set -u
. "$(dirname "$0")/x11session.sh"
trap 'kill "${WESTON_PID:-}" 2>/dev/null; stop_x_session' EXIT
start_x_session || exit 1
weston --backend=x11-backend.so --use-pixman --width=1024 --height=768 --socket=wl-test \
    --idle-time=0 >"$XDG_RUNTIME_DIR/weston.log" 2>&1 &
WESTON_PID=$!
for _ in $(seq 200); do
    [ -S "$XDG_RUNTIME_DIR/wl-test" ] && break
    sleep 0.05
done
if [ ! -S "$XDG_RUNTIME_DIR/wl-test" ]; then
    echo "weston did not come up:" >&2
    cat "$XDG_RUNTIME_DIR/weston.log" >&2
    exit 1
fi
WAYLAND_DISPLAY=wl-test QT_QPA_PLATFORM=wayland LANG=C.UTF-8 LC_ALL=C.UTF-8 "$@"
