#!/bin/bash
# Two monitors side by side: the About box opens centred on the monitor that holds the
# main window, not on the primary one.
#   two-monitors.sh path/to/colourforge
set -u
PROGRAM=$1
export XVFB_SCREEN=2048x768
. "$(dirname "$0")/x11session.sh"
trap stop_x_session EXIT
start_x_session || exit 1
# One X screen split into two RandR monitors, as two outputs side by side show it.
xrandr --setmonitor LEFT 1024/270x768/203+0+0 none >/dev/null
xrandr --setmonitor RIGHT 1024/270x768/203+1024+0 none >/dev/null
check "the X server shows both monitors" "$(xrandr --listmonitors | grep -c -e LEFT -e RIGHT)" "2"

# The centre of a window's outer frame, from its client area and _NET_FRAME_EXTENTS.
frame_centre() {
    local x y w h left right top bottom
    read -r x y w h < <(window_geometry "$1")
    read -r left right top bottom < <(frame_extents "$1")
    echo $(((2 * (x - left) + w + left + right) / 2)) $(((2 * (y - top) + h + top + bottom) / 2))
}
near() { [ "${1#-}" -le 1 ]; }
centred_at() {
    local cx cy
    read -r cx cy < <(frame_centre "$1")
    near $((cx - $2)) && near $((cy - $3))
}

launch
check "the main window opens centred on the primary monitor" \
    "$(centred_at "$WINDOW" 512 384 && echo yes || frame_centre "$WINDOW")" "yes"

for monitor in RIGHT LEFT; do
    [ "$monitor" = RIGHT ] && target=1536 || target=512
    xdotool windowmove "$WINDOW" $((target - 270)) 200
    moved() { local cx; read -r cx _ < <(frame_centre "$WINDOW"); [ $(((cx - target) / 10)) = 0 ]; }
    wait_until moved
    keys alt+a
    ABOUT=$(xdotool search --sync --onlyvisible --name '^About the Colour Forge v1.0$' | head -n1)
    wait_until centred_at "$ABOUT" "$target" 384
    check "with the main window on the $monitor monitor, the About box opens centred there" \
        "$(centred_at "$ABOUT" "$target" 384 && echo yes || frame_centre "$ABOUT")" "yes"
    keys Return
    gone() { ! xdotool search --onlyvisible --name '^About the Colour Forge v1.0$' >/dev/null; }
    wait_until gone
done
quit_app

echo "$PASSED passed, $FAILED failed"
[ "$FAILED" -eq 0 ]
