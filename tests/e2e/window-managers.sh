#!/bin/bash
# What a window manager does to the fixed-size window, against what it allows and what
# the program asked for: its place by the outer frame (also at twice the scale), its
# minimise (a task-bar button while iconic) and its maximise or full screen (undone).
#   window-managers.sh path/to/colourforge openbox|fluxbox|icewm|xfwm4|metacity
set -u
PROGRAM=$1
export WINDOW_MANAGER=$2
# Room for the window at twice the scale: a window manager may push a wider one onto the
# screen.
export XVFB_SCREEN=${XVFB_SCREEN:-2048x1536}
. "$(dirname "$0")/x11session.sh"

# xfwm4 reads its settings over D-Bus.
if [ -z "${INSIDE_SESSION:-}" ]; then
    INSIDE_SESSION=1 exec dbus-run-session -- "$0" "$@"
fi

trap 'kill "${SPY_PID:-}" 2>/dev/null; stop_x_session' EXIT
start_x_session || exit 1

# What each window manager does against the window's hints, seen by hand: which minimise
# it anyway on request (xdotool windowminimize), which minimise the About box, and how the
# window can be made to enlarge.
case $WINDOW_MANAGER in
openbox) MINIMISES=1 BOX_MINIMISES=1 ENLARGE="wmctrl fullscreen" ;;
fluxbox) MINIMISES=1 BOX_MINIMISES=0 ENLARGE="wmctrl maximized_vert,maximized_horz" ;;
icewm) MINIMISES=0 BOX_MINIMISES=0 ENLARGE="key alt+F11" ;;
xfwm4) MINIMISES=1 BOX_MINIMISES=0 ENLARGE="" ;;
metacity) MINIMISES=1 BOX_MINIMISES=1 ENLARGE="" ;;
esac

net_wm_state() { xprop -id "$WINDOW" _NET_WM_STATE; }
wm_state() { xprop -id "${1:-$WINDOW}" WM_STATE | awk '/window state:/ {print $NF}'; }
has_state() { net_wm_state | grep -q "_NET_WM_STATE_$1"; }
lacks_state() { ! has_state "$1"; }
is_iconic() { [ "$(wm_state)" = Iconic ]; }
is_normal() { [ "$(wm_state)" = Normal ]; }

# Twice the outer frame's centre, less twice the screen's: 0 0 when centred.
frame_offset() {
    local x y w h left right top bottom
    read -r x y w h < <(window_geometry "$WINDOW")
    read -r left right top bottom < <(frame_extents "$WINDOW")
    echo $((2 * (x - left) + w + left + right - SCREEN_W)) $((2 * (y - top) + h + top + bottom - SCREEN_H))
}
is_centred() {
    local dx dy
    read -r dx dy < <(frame_offset)
    [ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ]
}
# The outer frame's top-left corner on the screen.
frame_origin() {
    local x y left top
    read -r x y _ _ < <(window_geometry "$WINDOW")
    read -r left _ top _ < <(frame_extents "$WINDOW")
    echo $((x - left)) $((y - top))
}
# The window manager's outermost window around the program's.
outer_window() {
    local id=$WINDOW tree
    while tree=$(xwininfo -id "$id" -tree) && ! echo "$tree" | grep -q 'Parent window id:.*(the root window)'; do
        id=$(echo "$tree" | awk '/Parent window id:/ {print $4}')
    done
    echo "$id"
}
# Openbox restores a window with an animation that ends after WM_STATE is Normal again:
# for 0.15 s its frame is a title-bar strip sliding up from below into place. The place
# counts once the frame holds the whole window again.
is_whole() {
    local x y w h fx fy fw fh
    read -r x y w h < <(window_geometry "$WINDOW")
    read -r fx fy fw fh < <(xwininfo -id "$(outer_window)" | awk '/Absolute upper-left X/ {x=$NF}
        /Absolute upper-left Y/ {y=$NF} /Width:/ {w=$NF} /Height:/ {h=$NF} /Border width:/ {b=$NF}
        END {print x - b, y - b, w + 2 * b, h + 2 * b}')
    [ "$fx" -le "$x" ] && [ "$fy" -le "$y" ] && [ $((fx + fw)) -ge $((x + w)) ] && [ $((fy + fh)) -ge $((y + h)) ]
}
# The outer frame within a pixel of the corner x y.
is_near() {
    local x y
    read -r x y < <(frame_origin)
    [ "$(((x - $1) * (x - $1)))" -le 1 ] && [ "$(((y - $2) * (y - $2)))" -le 1 ]
}
read -r SCREEN_W SCREEN_H < <(xdpyinfo | awk '/dimensions:/ {split($2, size, "x"); print size[1], size[2]}')

for scale in 2 1; do
    QT_SCALE_FACTOR=$scale launch
    wait_until is_centred
    check "$WINDOW_MANAGER, scale $scale: the outer frame is centred within a pixel" \
        "$(is_centred && echo centred || frame_offset)" "centred"
    [ "$scale" = 2 ] && quit_app
done

ALLOWED=$(xprop -id "$WINDOW" _NET_WM_ALLOWED_ACTIONS)
check "$WINDOW_MANAGER allows no maximise" "$(echo "$ALLOWED" | grep -o '_NET_WM_ACTION_MAXIMIZE_[A-Z]*')" ""
check "$WINDOW_MANAGER allows moving and closing" \
    "$(echo "$ALLOWED" | grep -o -e _NET_WM_ACTION_MOVE -e _NET_WM_ACTION_CLOSE | sort | tr '\n' ' ')" \
    "_NET_WM_ACTION_CLOSE _NET_WM_ACTION_MOVE "
check "$WINDOW_MANAGER shows no task-bar button" "$(net_wm_state | grep -o _NET_WM_STATE_SKIP_TASKBAR)" \
    "_NET_WM_STATE_SKIP_TASKBAR"
check "$WINDOW_MANAGER keeps the window in its normal state" \
    "$(net_wm_state | grep -o -e MAXIMIZED_[A-Z]* -e FULLSCREEN -e HIDDEN)" ""

if [ "$MINIMISES" = 1 ]; then
    read -r _ _ WIDTH HEIGHT < <(window_geometry "$WINDOW")
    read -r FRAME_X FRAME_Y < <(frame_origin)
    xdotool windowminimize "$WINDOW"
    wait_until is_iconic
    check "$WINDOW_MANAGER minimises the window" "$(wm_state)" "Iconic"
    wait_until lacks_state SKIP_TASKBAR
    check "minimised, it has a task-bar button" "$(net_wm_state | grep -c _NET_WM_STATE_SKIP_TASKBAR)" "0"
    xdotool windowactivate "$WINDOW"
    wait_until is_normal
    wait_until has_state SKIP_TASKBAR
    check "restored, it has none again" "$(net_wm_state | grep -c _NET_WM_STATE_SKIP_TASKBAR)" "1"
    wait_until is_whole
    settle # a move the program makes on its restore has been asked for
    restored_place() {
        if ! is_whole; then
            echo "not whole in its frame"
        elif is_near "$FRAME_X" "$FRAME_Y"; then
            echo "$FRAME_X $FRAME_Y"
        else
            frame_origin
        fi
    }
    check "restored, its outer frame is where it was within a pixel" "$(restored_place)" "$FRAME_X $FRAME_Y"
    check "restored, it has its size" "$(window_geometry "$WINDOW" | cut -d' ' -f3-)" "$WIDTH $HEIGHT"
fi

# The About box minimised on its own: the main window stays, and the box comes back with OK
# focused, so that Space closes it.
if [ "$BOX_MINIMISES" = 1 ]; then
    keys alt+a
    BOX=$(wait_for_window 'About the Colour Forge v1.0')
    wait_for_focus "$BOX"
    xdotool windowminimize "$BOX"
    box_iconic() { [ "$(wm_state "$BOX")" = Iconic ]; }
    wait_until box_iconic
    check "$WINDOW_MANAGER minimises the About box" "$(wm_state "$BOX")" "Iconic"
    check "the main window stays on the screen" "$(wm_state)" "Normal"
    xdotool windowactivate "$BOX"
    wait_for_focus "$BOX"
    check "the About box is back" "$(wm_state "$BOX")" "Normal"
    xdotool key space
    check "with OK focused: Space closes it" "$(wait_until_gone "$BOX" && echo closed)" "closed"
fi

if [ -n "$ENLARGE" ]; then
    read -r _ _ WIDTH HEIGHT < <(window_geometry "$WINDOW")
    xprop -spy -id "$WINDOW" _NET_WM_STATE >"$XDG_RUNTIME_DIR/states" 2>&1 &
    SPY_PID=$!
    wait_until test -s "$XDG_RUNTIME_DIR/states"
    set -- $ENLARGE
    if [ "$1" = wmctrl ]; then
        wmctrl -i -r "$WINDOW" -b "add,$2"
    else
        xdotool key "$2"
    fi
    entered() { grep -q -e MAXIMIZED_HORZ -e FULLSCREEN "$XDG_RUNTIME_DIR/states"; }
    # The state is undone so fast that xprop may read the property only once it is back:
    # the request counts as seen once the property has changed at all.
    changed() { [ "$(wc -l <"$XDG_RUNTIME_DIR/states")" -gt 1 ]; }
    left() { changed && tail -n1 "$XDG_RUNTIME_DIR/states" | grep -v -q -e MAXIMIZED -e FULLSCREEN; }
    wait_until entered || wait_until changed
    check "$WINDOW_MANAGER acts on the request ($ENLARGE)" "$( (entered || changed) && echo yes)" "yes"
    wait_until left
    check "the window takes its normal state back" "$(left && echo yes)" "yes"
    back() { [ "$(window_geometry "$WINDOW" | cut -d' ' -f3-)" = "$WIDTH $HEIGHT" ]; }
    wait_until back
    check "and its size" "$(window_geometry "$WINDOW" | cut -d' ' -f3-)" "$WIDTH $HEIGHT"
    kill "$SPY_PID"
fi
quit_app

echo "$PASSED passed, $FAILED failed"
[ "$FAILED" -eq 0 ]
