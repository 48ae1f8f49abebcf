#!/bin/bash
# End-to-end tests: the real program under Xvfb with openbox, driven with xdotool and
# read with xclip and xprop.
#   run-e2e.sh path/to/colourforge
set -u
PROGRAM=$1
. "$(dirname "$0")/x11session.sh"
trap stop_x_session EXIT
start_x_session || exit 1

DEFAULT_TAG='<BODY BGCOLOR="#FFFFFF" TEXT="#000000" LINK="#0000FF" ALINK="#FF0000" VLINK="#400040">'
tag_with() { echo "$DEFAULT_TAG" | sed "s/$1=\"#[0-9A-F]*\"/$1=\"#$2\"/"; }

# Centres of controls, in client-area pixels.
COPY_BUTTON="76 200"
TEXT_LINK_LIST="460 90"

launch
check "window takes the focus when it opens" "$(xdotool getwindowfocus)" "$WINDOW"
echo -n "something older" | xclip -selection clipboard
expect_copy click_at $COPY_BUTTON
check "a click on Copy Code puts the default tag on the clipboard" "$(clipboard)" "$DEFAULT_TAG"
check "the tag is 86 characters with no line break" "$(clipboard | wc -c)" "86"
quit_app

launch
keys ctrl+a
type_text 12
expect_copy keys Tab alt+c
check "keys typed at start go to the background red box" "$(clipboard)" "$(tag_with BGCOLOR 0CFFFF)"
quit_app

launch
keys Tab Tab Tab ctrl+a
type_text 200
expect_copy keys Return
check "Enter copies without entering the typed value" "$(clipboard)" "$DEFAULT_TAG"
expect_copy click_at $COPY_BUTTON
check "a click on Copy Code enters the typed value first" "$(clipboard)" "$(tag_with TEXT C80000)"
quit_app

launch
click_at $TEXT_LINK_LIST
expect_copy keys Down Return
check "a picked name is not applied while the list has the focus" "$(clipboard)" "$DEFAULT_TAG"
expect_copy keys Tab alt+c
check "a picked name is applied when Tab leaves the list" "$(clipboard)" "$(tag_with LINK F0F8FF)"

keys alt+a
ABOUT=$(wait_for_window 'About the Colour Forge v1.0')
wait_for_focus "$ABOUT"
check "Alt+A opens the About box with the focus" "$(xdotool getwindowfocus)" "$ABOUT"
keys Return
wait_for_focus "$WINDOW"
check "closing the About box gives the focus back" "$(xdotool getwindowfocus)" "$WINDOW"

STATE=$(xprop -id "$WINDOW" _NET_WM_STATE)
check "no task-bar button" "$(echo "$STATE" | grep -c _NET_WM_STATE_SKIP_TASKBAR)" "1"
HINTS=$(xprop -id "$WINDOW" WM_NORMAL_HINTS)
check "fixed size" "$(echo "$HINTS" | awk '/minimum size/ {min=$(NF-2)"x"$NF} /maximum size/ {max=$(NF-2)"x"$NF} END {print (min == max && min != "")}')" "1"
# _MOTIF_WM_HINTS: flags, functions, decorations; 0x8/0x10 minimise/maximise functions,
# 0x20/0x40 minimise/maximise buttons.
read -r _ FUNCTIONS DECORATIONS < <(xprop -id "$WINDOW" _MOTIF_WM_HINTS | tr -d ',' | awk '{print $3, $4, $5}')
check "no minimise or maximise function" "$(( FUNCTIONS & 0x18 ))" "0"
check "no minimise or maximise button" "$(( DECORATIONS & 0x60 ))" "0"
check "the window is a dialog to the window manager" \
    "$(xprop -id "$WINDOW" _NET_WM_WINDOW_TYPE | grep -c _NET_WM_WINDOW_TYPE_DIALOG)" "1"

read -r LEFT RIGHT TOP BOTTOM < <(frame_extents "$WINDOW")
read -r SCREEN_W SCREEN_H < <(xdpyinfo | awk '/dimensions:/ {split($2, size, "x"); print size[1], size[2]}')
FRAME_CENTRE_X2=$(( 2 * (CLIENT_X - LEFT) + CLIENT_W + LEFT + RIGHT ))
FRAME_CENTRE_Y2=$(( 2 * (CLIENT_Y - TOP) + CLIENT_H + TOP + BOTTOM ))
check "the outer frame is centred within a pixel" \
    "$(( (FRAME_CENTRE_X2 - SCREEN_W) <= 2 && (SCREEN_W - FRAME_CENTRE_X2) <= 2 && (FRAME_CENTRE_Y2 - SCREEN_H) <= 2 && (SCREEN_H - FRAME_CENTRE_Y2) <= 2 ))" "1"

keys alt+q
wait "$APP_PID"
check "Alt+Q ends the program, successfully" "$?" "0"
APP_PID=

echo "$PASSED passed, $FAILED failed"
[ "$FAILED" -eq 0 ]
