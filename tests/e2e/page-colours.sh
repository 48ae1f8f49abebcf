#!/bin/bash
# The colours out as a style sheet through Copy Code's menu, and in from a page on the
# clipboard and from a page named on the command line, through the real program and clipboard.
#   page-colours.sh path/to/colourforge
set -u
PROGRAM=$1
. "$(dirname "$0")/x11session.sh"
WORK=$(mktemp -d)
trap 'stop_x_session; rm -rf "$WORK"' EXIT
start_x_session || exit 1

COPY_BUTTON="76 200"
DEFAULT_CSS='body { background-color: #FFFFFF; color: #000000; }
a:link { color: #0000FF; }
a:visited { color: #400040; }
a:active { color: #FF0000; }'
PAGE='<!DOCTYPE html>
<html><head><title>Home</title>
<style>
  /* house colours */
  body { color: #333 }
  a:link, a:visited { color: rgb(0 102 204) }
</style></head>
<body bgcolor="#FAF0E6" alink=red style="background-color: hsl(40 100% 97%)">
<p>Welcome.</p>
</body></html>'
# a:link colours a link being clicked too, over the tag's ALINK, as a browser's does.
PAGE_TAG='<BODY BGCOLOR="#FFFAF0" TEXT="#333333" LINK="#0066CC" ALINK="#0066CC" VLINK="#0066CC">'
DEFAULT_TAG='<BODY BGCOLOR="#FFFFFF" TEXT="#000000" LINK="#0000FF" ALINK="#FF0000" VLINK="#400040">'

# Starts the program as launch does. When no window comes up, the script ends there with
# the reason and what the program wrote: every check after it would fail for nothing.
start_program() {
    local errors=${LAUNCH_ERRORS:-$WORK/launch-errors}
    LAUNCH_ERRORS=$errors launch "$@" && return 0
    if kill -0 "$APP_PID" 2>/dev/null; then
        echo "FAILED no window came up for: $PROGRAM${*:+ $*}"
    else
        wait "$APP_PID"
        echo "FAILED the program ended with status $? before its window came up: $PROGRAM${*:+ $*}"
    fi
    sed 's/^/       /' "$errors"
    exit 1
}

# The note of a take, found by the words it starts with; then, after the time a user takes
# to read it (this pause is what is checked, not a wait for state), whether it is still on
# screen, whole: prints its text, or nothing.
note_window() { NOTE=$(xdotool search --onlyvisible --name "^$1" 2>/dev/null | head -n1) && [ -n "$NOTE" ]; }
note_read_later() {
    wait_until note_window "$1" || return 0
    sleep 2.5
    note_window "$1" || return 0
    local x y w h screen_w screen_h
    read -r x y w h < <(window_geometry "$NOTE")
    read -r screen_w screen_h < <(xdpyinfo | awk '/dimensions:/ {split($2, size, "x"); print size[1], size[2]}')
    if [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le "$screen_w" ] && [ $((y + h)) -le "$screen_h" ]; then
        xdotool getwindowname "$NOTE"
    fi
}

right_click_at() {
    xdotool mousemove $((CLIENT_X + $1)) $((CLIENT_Y + MENU_HEIGHT + $2)) click 3
    settle
}

start_program
right_click_at $COPY_BUTTON
expect_copy keys c
check "Copy Code's menu, Copy as CSS, gives the style sheet" "$(clipboard)" "$DEFAULT_CSS"
quit_app

start_program
printf '%s' "$PAGE" | xclip -selection clipboard
wait_for_owner CLIPBOARD
right_click_at $COPY_BUTTON
keys p
check "the note after Paste colours is on screen 2.5 s later" "$(note_read_later 'Took BGCOLOR')" \
    "Took BGCOLOR, TEXT, LINK, ALINK, VLINK from the clipboard."
expect_copy click_at $COPY_BUTTON
check "Paste colours takes a page's colours from the clipboard" "$(clipboard)" "$PAGE_TAG"
quit_app

printf '%s' "$PAGE" >"$WORK/page.html"
start_program "$WORK/page.html"
check "the note after a page on the command line is on screen 2.5 s later" \
    "$(note_read_later 'Took BGCOLOR')" "Took BGCOLOR, TEXT, LINK, ALINK, VLINK from page.html."
# The note belongs to the window: managed by the window manager as the window's own, so that
# another program's window raised over them covers it too, rather than drawn above all.
note_belongs_to() {
    note_window "$1" || return 0
    xwininfo -id "$NOTE" | awk '/Override Redirect State/ {print "override redirect: " $4}'
    xprop -id "$NOTE" WM_TRANSIENT_FOR | awk '{print "transient for: " $NF}'
}
check "the note is the window's own, not drawn above every program" "$(note_belongs_to 'Took BGCOLOR')" \
    "$(printf 'override redirect: no\ntransient for: 0x%x' "$WINDOW")"
expect_copy click_at $COPY_BUTTON
check "a page named on the command line gives its colours" "$(clipboard)" "$PAGE_TAG"
quit_app

# The focus passing through the lists, a whole round each way, changes no colour.
start_program "$WORK/page.html"
# shellcheck disable=SC2046
keys $(printf 'Tab %.0s' $(seq 23)) $(printf 'shift+Tab %.0s' $(seq 23))
expect_copy keys alt+c
check "a round of Tab and Shift+Tab through all 23 controls keeps the page's colours" "$(clipboard)" \
    "$PAGE_TAG"
quit_app

# 200 typed into the background's red box, then Tab through the other boxes, the buttons
# and the background's list: kept. Back in the list, an entry chosen with the keys: applied.
start_program
type_text 200
# shellcheck disable=SC2046
keys $(printf 'Tab %.0s' $(seq 19))
expect_copy keys alt+c
check "a typed value stays when the focus passes through its row's list" "$(clipboard)" \
    '<BODY BGCOLOR="#C8FFFF" TEXT="#000000" LINK="#0000FF" ALINK="#FF0000" VLINK="#400040">'
# Alt+C left the focus on Copy Code: three Tabs on is the background's list.
keys Tab Tab Tab Down Down Tab
expect_copy keys alt+c
check "an entry chosen in the list is applied" "$(clipboard)" \
    '<BODY BGCOLOR="#F0F8FF" TEXT="#000000" LINK="#0000FF" ALINK="#FF0000" VLINK="#400040">'
quit_app

LAUNCH_ERRORS=$WORK/errors start_program "$WORK/missing.html"
expect_copy click_at $COPY_BUTTON
check "a missing file leaves the defaults" "$(clipboard)" "$DEFAULT_TAG"
check "a missing file is reported in one line" "$(cat "$WORK/errors")" \
    "colourforge: missing.html in $WORK could not be read: no such file or directory."
quit_app

echo "$PASSED passed, $FAILED failed"
[ "$FAILED" -eq 0 ]
