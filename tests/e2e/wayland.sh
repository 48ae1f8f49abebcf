#!/bin/bash
# The program under weston, nested on Xvfb: natively on Wayland, the maximise button of
# Qt's own title bar is undone without a protocol error; under XWayland, copies in a row
# leave the X server standing, each changing the clipboard's owner once.
#   wayland.sh path/to/colourforge
set -u
PROGRAM=$1
. "$(dirname "$0")/x11session.sh"

WORK=$(mktemp -d)
chmod 700 "$WORK"
cleanup() {
    kill "${APP_PID:-}" "${WESTON_PID:-}" 2>/dev/null
    wait "${WESTON_PID:-}" 2>/dev/null
    kill "${XVFB_PID:-}" 2>/dev/null
    wait 2>/dev/null
    [ -n "${KEEP_WORK:-}" ] || rm -rf "$WORK"
}
trap cleanup EXIT

# The X screen is larger than weston's output so that the pointer can start outside it:
# weston's X11 backend passes its clients no pointer input until the pointer has entered
# its window, and on a screen of the output's own size it is inside from the start.
Xvfb -displayfd 3 -screen 0 1100x800x24 -nolisten tcp 3>"$WORK/display" >/dev/null 2>&1 &
XVFB_PID=$!
# Weston and the program take longer to come up than an X session.
WAIT_SECONDS=10
wait_until test -s "$WORK/display"
OUTER=":$(head -n1 "$WORK/display")"

# No on-screen keyboard (it opens for a focused edit field) and no panel: the screen
# shows the program's window and nothing else that changes.
cat >"$WORK/weston.ini" <<'INI'
[core]
idle-time=0
[input-method]
path=
[shell]
panel-position=none
background-color=0xff002244
INI
export XDG_RUNTIME_DIR=$WORK
DISPLAY=$OUTER weston --config="$WORK/weston.ini" --backend=x11-backend.so --use-pixman \
    --width=1024 --height=768 --socket=wl-test --xwayland >"$WORK/weston.log" 2>&1 &
WESTON_PID=$!
listening() { grep -q "xserver listening on display" "$WORK/weston.log" && test -S "$WORK/wl-test"; }
wait_until listening || { echo "weston did not come up" >&2; cat "$WORK/weston.log" >&2; exit 1; }
XWAYLAND=$(grep -o "xserver listening on display :[0-9]*" "$WORK/weston.log" | grep -o ":[0-9]*$")

# The bounding box (w h x y) of what is not the background on weston's output, with the
# pointer parked in the corner left out.
changed_box() {
    DISPLAY=$OUTER xdotool mousemove --sync 1023 767
    DISPLAY=$OUTER import -window root -crop 1000x740+0+0 "$WORK/now.png"
    convert "$WORK/now.png" -fuzz 5% -fill black -opaque "#002244" -trim -format '%w %h %X %Y\n' info: 2>/dev/null |
        tr -d '+'
}
shown() { read -r BOX_W BOX_H BOX_X BOX_Y < <(changed_box) && [ "$BOX_W" -gt 100 ]; }
log_has() { grep -q -- "$1" "$WORK/app.log"; }

# Native Wayland.
DISPLAY=$OUTER xdotool mousemove --sync 1090 790
LANG=C.UTF-8 QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=wl-test WAYLAND_DEBUG=1 "$PROGRAM" \
    >"$WORK/app.log" 2>&1 &
APP_PID=$!
wait_until shown
# The blinking cursor draws frames: two alike in a row show the window complete.
settled() { local before="$BOX_W $BOX_H $BOX_X $BOX_Y"; sleep 0.1; shown && [ "$before" = "$BOX_W $BOX_H $BOX_X $BOX_Y" ]; }
wait_until settled
read -r NORMAL < <(echo "$BOX_W $BOX_H $BOX_X $BOX_Y")
# Qt's title bar draws close, maximise and minimise from the right, 23 pixels apart.
DISPLAY=$OUTER xdotool mousemove --sync $((BOX_X + BOX_W - 40)) $((BOX_Y + 14)) click 1
wait_until log_has "set_maximized()"
check "Wayland: the title bar's maximise button asks for the maximised state" \
    "$(log_has "set_maximized()" && echo yes)" "yes"
wait_until log_has "unset_maximized()"
check "Wayland: the window asks to leave it again" "$(log_has "unset_maximized()" && echo yes)" "yes"
normal_again() { shown && [ "$BOX_W $BOX_H $BOX_X $BOX_Y" = "$NORMAL" ]; }
wait_until normal_again
check "Wayland: the window is back at its size and place" "$BOX_W $BOX_H $BOX_X $BOX_Y" "$NORMAL"
check "Wayland: no protocol error" "$(grep -c -e "Protocol error" -e "error 4" "$WORK/app.log")" "0"
check "Wayland: the program still runs" "$(kill -0 "$APP_PID" 2>/dev/null && echo yes)" "yes"
kill "$APP_PID"
wait "$APP_PID" 2>/dev/null

# The note after a page is read: Wayland tells no program where its window stands, so the
# note stands over the preview, on screen wherever the window is, and not over a button.
# Both are found by their colours: the note's (the palette's tool tip base) and the page's
# background in the preview.
printf '<body bgcolor="#C0C0FF" text="#202040">\n' >"$WORK/page.html"
LANG=C.UTF-8 QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=wl-test "$PROGRAM" "$WORK/page.html" \
    >"$WORK/app.log" 2>&1 &
APP_PID=$!
box_of() {
    DISPLAY=$OUTER import -window root -crop 1024x768+0+0 +repage "$WORK/now.png"
    convert "$WORK/now.png" -fill black +opaque "$1" -trim -format '%w %h %X %Y\n' info: 2>/dev/null | tr -d '+'
}
note_shown() { read -r NOTE_W NOTE_H NOTE_X NOTE_Y < <(box_of "#FFFFDC") && [ "$NOTE_W" -gt 100 ]; }
wait_until note_shown
NOTE="$NOTE_W $NOTE_H $NOTE_X $NOTE_Y"
# A key on the window sends the note away and shows the whole preview.
DISPLAY=$OUTER xdotool key shift
note_gone() { ! note_shown; }
wait_until note_gone
read -r PREVIEW < <(box_of "#C0C0FF")
wait_until shown
within() { # inner box, outer box, each as w h x y; a frame's width of slack
    [ "$3" -ge $(($7 - 4)) ] && [ "$4" -ge $(($8 - 4)) ] &&
        [ $(($3 + $1)) -le $(($7 + $5 + 4)) ] && [ $(($4 + $2)) -le $(($8 + $6 + 4)) ]
}
# shellcheck disable=SC2086 # each box is four words
check "Wayland: the note stands over the preview ($NOTE in $PREVIEW)" \
    "$(within $NOTE $PREVIEW && echo yes)" "yes"
# shellcheck disable=SC2086
check "Wayland: the note is inside the window, on the screen" \
    "$(within $NOTE "$BOX_W" "$BOX_H" "$BOX_X" "$BOX_Y" && within "$BOX_W" "$BOX_H" "$BOX_X" "$BOX_Y" 1024 768 0 0 &&
        echo yes)" "yes"
kill "$APP_PID"
wait "$APP_PID" 2>/dev/null

# XWayland.
LANG=C.UTF-8 QT_QPA_PLATFORM=xcb DISPLAY=$XWAYLAND "$PROGRAM" >"$WORK/app.log" 2>&1 &
APP_PID=$!
found() { WINDOW=$(DISPLAY=$XWAYLAND xdotool search --onlyvisible --name '^Tagfolio Colour Forge v1.0$' 2>/dev/null | head -n1) && [ -n "$WINDOW" ]; }
wait_until found
focused() { [ "$(DISPLAY=$XWAYLAND xdotool getwindowfocus 2>/dev/null)" = "$WINDOW" ]; }
wait_until focused
owner_changes() { grep -c "xfixes selection notify event" "$WORK/weston.log"; }
BEFORE=$(owner_changes)
TAG='<BODY BGCOLOR="#FFFFFF" TEXT="#000000" LINK="#0000FF" ALINK="#FF0000" VLINK="#400040">'
for copy in 1 2 3 4; do
    DISPLAY=$OUTER xdotool key alt+c
    seen() { [ "$(owner_changes)" -ge $((BEFORE + copy)) ]; }
    wait_until seen
done
check "XWayland: four copies change the clipboard's owner four times" "$(($(owner_changes) - BEFORE))" "4"
check "XWayland: the clipboard holds the tag" "$(DISPLAY=$XWAYLAND xclip -o -selection clipboard 2>/dev/null)" "$TAG"
check "XWayland: the program still runs" "$(kill -0 "$APP_PID" 2>/dev/null && echo yes)" "yes"
check "XWayland: no broken X connection" "$(grep -c -e "connection broke" -e "Cannot set X11 selection owner" "$WORK/app.log")" "0"

echo "$PASSED passed, $FAILED failed"
[ "$FAILED" -eq 0 ]
