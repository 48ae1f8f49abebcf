#!/bin/bash
# Access keys act at once: what follows them straight away (a click, Alt+F4) comes after
# their work, never before it.
#   access-keys.sh path/to/colourforge
set -u
PROGRAM=$1
. "$(dirname "$0")/x11session.sh"
trap stop_x_session EXIT
start_x_session || exit 1

RESET_BUTTON="76 240"
TYPED_TAG='<BODY BGCOLOR="#FFFFFF" TEXT="#C80000" LINK="#0000FF" ALINK="#FF0000" VLINK="#400040">'

type_into_text_red() {
    keys Tab Tab Tab ctrl+a
    type_text 200
}

launch
type_into_text_red
expect_copy xdotool key alt+c mousemove $((CLIENT_X + ${RESET_BUTTON% *})) \
    $((CLIENT_Y + MENU_HEIGHT + ${RESET_BUTTON#* })) click 1
settle
check "Alt+C then at once a click on Reset Defaults copies the typed colour" "$(clipboard)" "$TYPED_TAG"
quit_app

launch
type_into_text_red
xdotool key alt+c key alt+F4
wait "$APP_PID"
APP_PID=
check "Alt+C then at once Alt+F4 copies before the program ends" "$(clipboard)" "$TYPED_TAG"

echo "$PASSED passed, $FAILED failed"
[ "$FAILED" -eq 0 ]
