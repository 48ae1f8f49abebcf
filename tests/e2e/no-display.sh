#!/bin/bash
# Started where its platform cannot reach a display, the program says so in one line and
# ends with status 1, instead of Qt's abort and its advice to reinstall.
#   no-display.sh path/to/colourforge
set -u
PROGRAM=$1
. "$(dirname "$0")/x11session.sh"
RUNTIME=$(mktemp -d)
trap 'rm -rf "$RUNTIME"' EXIT

# name | environment | the line expected
CASES=(
    "DISPLAY unset|QT_QPA_PLATFORM=xcb|cannot open the display: DISPLAY is not set"
    "DISPLAY empty|QT_QPA_PLATFORM=xcb DISPLAY=|cannot open the display: DISPLAY is not set"
    "no X server at DISPLAY|QT_QPA_PLATFORM=xcb DISPLAY=:65000|cannot open the display \":65000\""
    "DISPLAY malformed|QT_QPA_PLATFORM=xcb DISPLAY=nonsense|cannot open the display \"nonsense\""
    "no Wayland compositor|QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=colourforge-none|cannot open the display \"colourforge-none\" (Wayland)"
)

for row in "${CASES[@]}"; do
    IFS='|' read -r name environment expected <<<"$row"
    # shellcheck disable=SC2086
    output=$(env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_SESSION_TYPE XDG_RUNTIME_DIR="$RUNTIME" LANG=C.UTF-8 \
        $environment "$PROGRAM" 2>&1)
    status=$?
    check "$name: status 1" "$status" "1"
    check "$name: one line that says so" "$output" "$expected"
done

echo "$PASSED passed, $FAILED failed"
[ "$FAILED" -eq 0 ]
