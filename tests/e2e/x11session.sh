# Sourced by the end-to-end scripts: a private X server with a window manager, and helpers
# that drive Colour Forge through it as a user would. No helper sleeps: each returns once
# the program has handled what it was sent, or waits on X state (a window mapped, the focus
# moved, a selection taken) through x11wait.

# Built with the tests, beside the program in the build tree.
X11WAIT=${X11WAIT:-$(dirname "${PROGRAM:-.}")/tests/e2e/x11wait}
if [ ! -x "$X11WAIT" ]; then
    echo "missing $X11WAIT: build the tests first" >&2
    exit 1
fi

start_x_session() {
    export XDG_RUNTIME_DIR
    XDG_RUNTIME_DIR=$(mktemp -d)
    # Xvfb picks a free display and writes its number to fd 3; reading through a FIFO
    # waits for exactly that, and ends at once if Xvfb dies first.
    local displayfd=$XDG_RUNTIME_DIR/displayfd number=""
    mkfifo "$displayfd"
    Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1024x768}x24" -nolisten tcp 3>"$displayfd" >/dev/null 2>&1 &
    XVFB_PID=$!
    read -r -t 10 number <"$displayfd"
    rm -f "$displayfd"
    if [ -z "$number" ]; then
        echo "Xvfb did not start" >&2
        return 1
    fi
    export DISPLAY=":$number"
    # Under load a window manager has been seen to hang at start-up now and then: it is
    # given a second start before the session counts as failed.
    local wm_log=$XDG_RUNTIME_DIR/window-manager.log
    for _ in 1 2; do
        start_window_manager "${WINDOW_MANAGER:-openbox}" >>"$wm_log" 2>&1 &
        WM_PID=$!
        window_manager_is_up && return 0
        kill -KILL "$WM_PID" 2>/dev/null
        wait "$WM_PID" 2>/dev/null
    done
    echo "no window manager came up; what it wrote:" >&2
    cat "$wm_log" >&2
    return 1
}

# A window manager owns WM_S0 once it has the screen (fluxbox takes no such selection and
# only names itself on the root window), and may still not manage windows for a while on a
# loaded machine: it is up once a window of ours is managed.
window_manager_is_up() {
    if [ "${WINDOW_MANAGER:-openbox}" != fluxbox ]; then
        "$X11WAIT" owner WM_S0 >/dev/null || return 1
    else
        local named=""
        for _ in $(seq 200); do
            xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && named=yes && break
            kill -0 "$WM_PID" 2>/dev/null || return 1
            sleep 0.05
        done
        [ -n "$named" ] || return 1
    fi
    "$X11WAIT" --timeout 30 managed "x11wait probe"
}

# Runs a window manager in the foreground, with its settings kept in XDG_RUNTIME_DIR.
start_window_manager() {
    case $1 in
    openbox) exec openbox --sm-disable ;;
    fluxbox)
        # Its default style sets a wallpaper through fbsetbg, which starts ImageMagick's
        # display and, when that fails, an xmessage that outlives the window manager.
        mkdir -p "$XDG_RUNTIME_DIR/.fluxbox"
        echo "background: none" >"$XDG_RUNTIME_DIR/.fluxbox/overlay"
        HOME=$XDG_RUNTIME_DIR exec fluxbox
        ;;
    icewm) HOME=$XDG_RUNTIME_DIR exec icewm ;;
    xfwm4) HOME=$XDG_RUNTIME_DIR exec xfwm4 --compositor=off --sm-client-disable ;; # needs a D-Bus session
    metacity) HOME=$XDG_RUNTIME_DIR exec metacity --sm-disable ;;
    *) echo "unknown window manager $1" >&2; return 1 ;;
    esac
}

# Ends a process the session started and waits until it is gone: ten seconds for SIGTERM,
# then SIGKILL. A window manager asked to end while its X server goes has been seen to hang,
# and an unbounded wait then held the whole test until its time ran out.
end_process() {
    [ -n "${1:-}" ] || return 0
    kill "$1" 2>/dev/null || return 0
    for _ in $(seq 200); do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.05
    done
    kill -KILL "$1" 2>/dev/null
    wait "$1" 2>/dev/null
    return 0
}

stop_x_session() {
    forget_copy_watch
    end_process "${APP_PID:-}"
    end_process "${WM_PID:-}"
    end_process "${XVFB_PID:-}"
    rm -rf "$XDG_RUNTIME_DIR"
}

wait_for_window() { "$X11WAIT" window "$1"; }
wait_for_focus() { "$X11WAIT" focus "$1"; }
wait_for_owner() { "$X11WAIT" owner "$1" >/dev/null; }
wait_until_gone() { "$X11WAIT" gone "$1"; }

# Returns once the program has handled every event sent to it so far, and what those
# events posted in turn. Effects behind a timer (an access key clicks its button after a
# short animation) need a wait on their outcome, such as expect_copy.
settle() {
    [ -n "${WINDOW:-}" ] && "$X11WAIT" settle "$WINDOW"
    return 0
}

# Starts the program (with the arguments given) and waits until its window is mapped and has the focus.
launch() {
    # The last program's window must be gone, or it could be taken for the new one.
    [ -n "${WINDOW:-}" ] && wait_until_gone "$WINDOW"
    LANG=C.UTF-8 QT_QPA_PLATFORM=xcb "$PROGRAM" "$@" >/dev/null 2>"${LAUNCH_ERRORS:-/dev/null}" &
    APP_PID=$!
    WINDOW=$(wait_for_window 'Tagfolio Colour Forge v1.0') || return 1
    wait_for_focus "$WINDOW"
    read -r CLIENT_X CLIENT_Y CLIENT_W CLIENT_H < <(window_geometry "$WINDOW")
    MENU_HEIGHT=$((CLIENT_H - 320))
}

quit_app() {
    kill "$APP_PID" 2>/dev/null
    wait "$APP_PID" 2>/dev/null
    APP_PID=
    [ -n "${WINDOW:-}" ] && wait_until_gone "$WINDOW"
}

# x y width height of a window's client area on the screen.
window_geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
        /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'
}

# A window's frame as its window manager gives it: left right top bottom.
frame_extents() {
    xprop -id "$1" _NET_FRAME_EXTENTS | tr -d ',' | awk '{print $3, $4, $5, $6}'
}

# Waits up to WAIT_SECONDS (five unless set) for a command to succeed.
wait_until() {
    for _ in $(seq $((${WAIT_SECONDS:-5} * 20))); do
        "$@" && return 0
        sleep 0.05
    done
    return 1
}

# Clicks at a point given in the window's client area (below the menu bar). The server
# moves the pointer before it presses the button, so no --sync is needed (and --sync
# stalls when the pointer is already there).
click_at() {
    xdotool mousemove $((CLIENT_X + $1)) $((CLIENT_Y + MENU_HEIGHT + $2)) click 1
    settle
}

# An access key clicks its button only after a short animation (100 ms in Qt), later than
# settle can see. So keys that hold an Alt combination leave a watch on the clipboard, and
# clipboard() waits for it: a copy made that way is read, and any other key costs nothing
# unless the clipboard is read right after it.
keys() {
    if [ -z "${EXPECTING_COPY:-}" ]; then
        case " $* " in
        *alt+*) watch_for_copy 2 ;;
        esac
    fi
    xdotool key --delay 20 "$@"
    settle
}

type_text() {
    xdotool type --delay 20 "$1"
    settle
}

# Runs a helper (keys, click_at, ...) and waits until the clipboard is taken, even by its
# owner once again: expect_copy keys alt+c
expect_copy() {
    watch_for_copy 5
    EXPECTING_COPY=1 "$@"
    copy_seen
}

# Starts x11wait listening for the next copy; it answers on fd 5.
watch_for_copy() {
    local fifo=$XDG_RUNTIME_DIR/copywatch line
    forget_copy_watch
    mkfifo "$fifo"
    "$X11WAIT" --timeout "$1" copy CLIPBOARD >"$fifo" 2>/dev/null &
    COPY_WATCH_PID=$!
    exec 5<"$fifo"
    rm -f "$fifo"
    read -r line <&5 # "ready": it listens
}

# Succeeds when the watched copy came. Also in a $(...) subshell: the answer is read from
# the shared fd, and a second read meets its end at once.
copy_seen() {
    [ -n "${COPY_WATCH_PID:-}" ] || return 1
    local line
    read -r line <&5
}

forget_copy_watch() {
    [ -n "${COPY_WATCH_PID:-}" ] || return 0
    kill "$COPY_WATCH_PID" 2>/dev/null
    wait "$COPY_WATCH_PID" 2>/dev/null
    exec 5<&-
    COPY_WATCH_PID=
}

# The clipboard's text, once a copy an access key started has come. Once the program has
# ended, it is read after the program's window is gone, when the server has also dropped
# whatever the program owned.
clipboard() {
    if [ -n "${APP_PID:-}" ]; then
        copy_seen
    elif [ -n "${WINDOW:-}" ]; then
        wait_until_gone "$WINDOW"
    fi
    xclip -o -selection clipboard 2>/dev/null
}

. "$(dirname "${BASH_SOURCE[0]}")/checks.sh"
