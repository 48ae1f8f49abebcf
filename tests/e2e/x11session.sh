# Sourced by the end-to-end scripts: a private X server with a window manager, and helpers
# that drive Colour Forge through it as a user would.

start_x_session() {
    local displayfd
    displayfd=$(mktemp)
    Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1024x768}x24" -nolisten tcp 3>"$displayfd" >/dev/null 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 100); do
        [ -s "$displayfd" ] && break
        sleep 0.05
    done
    export DISPLAY=":$(head -n1 "$displayfd")"
    rm -f "$displayfd"
    export XDG_RUNTIME_DIR
    XDG_RUNTIME_DIR=$(mktemp -d)
    start_window_manager "${WINDOW_MANAGER:-openbox}" >/dev/null 2>&1 &
    WM_PID=$!
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && return 0
        sleep 0.05
    done
    echo "no window manager came up" >&2
    return 1
}

# Runs a window manager in the foreground, with its settings kept in XDG_RUNTIME_DIR.
start_window_manager() {
    case $1 in
    openbox) exec openbox --sm-disable ;;
    fluxbox) HOME=$XDG_RUNTIME_DIR exec fluxbox ;;
    icewm) HOME=$XDG_RUNTIME_DIR exec icewm ;;
    xfwm4) HOME=$XDG_RUNTIME_DIR exec xfwm4 --compositor=off --sm-client-disable ;; # needs a D-Bus session
    metacity) HOME=$XDG_RUNTIME_DIR exec metacity --sm-disable ;;
    *) echo "unknown window manager $1" >&2; return 1 ;;
    esac
}

stop_x_session() {
    [ -n "${APP_PID:-}" ] && kill "$APP_PID" 2>/dev/null
    kill "$WM_PID" "$XVFB_PID" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$XDG_RUNTIME_DIR"
}

# Starts the program and waits until its window is mapped and has the focus.
launch() {
    LANG=C.UTF-8 QT_QPA_PLATFORM=xcb "$PROGRAM" >/dev/null 2>&1 &
    APP_PID=$!
    WINDOW=$(xdotool search --sync --onlyvisible --name '^Tagfolio Colour Forge v1.0$' | head -n1)
    for _ in $(seq 100); do
        [ "$(xdotool getwindowfocus)" = "$WINDOW" ] && break
        sleep 0.05
    done
    read -r CLIENT_X CLIENT_Y CLIENT_W CLIENT_H < <(window_geometry "$WINDOW")
    MENU_HEIGHT=$((CLIENT_H - 320))
}

quit_app() {
    kill "$APP_PID" 2>/dev/null
    wait "$APP_PID" 2>/dev/null
    APP_PID=
}

# x y width height of a window's client area on the screen.
window_geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
        /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'
}

# Clicks at a point given in the window's client area (below the menu bar).
click_at() {
    xdotool mousemove --sync $((CLIENT_X + $1)) $((CLIENT_Y + MENU_HEIGHT + $2)) click 1
    sleep 0.2
}

keys() {
    xdotool key --delay 30 "$@"
    sleep 0.2
}

type_text() {
    xdotool type --delay 30 "$1"
    sleep 0.2
}

clipboard() { xclip -o -selection clipboard 2>/dev/null; }

PASSED=0
FAILED=0

check() {
    local what=$1 actual=$2 expected=$3
    if [ "$actual" = "$expected" ]; then
        PASSED=$((PASSED + 1))
        echo "ok     $what"
    else
        FAILED=$((FAILED + 1))
        echo "FAILED $what"
        echo "       expected: $expected"
        echo "       actual:   $actual"
    fi
}
