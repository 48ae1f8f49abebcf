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
PAGE_TAG='<BODY BGCOLOR="#FFFAF0" TEXT="#333333" LINK="#0066CC" ALINK="#FF0000" VLINK="#0066CC">'
DEFAULT_TAG='<BODY BGCOLOR="#FFFFFF" TEXT="#000000" LINK="#0000FF" ALINK="#FF0000" VLINK="#400040">'

right_click_at() {
    xdotool mousemove $((CLIENT_X + $1)) $((CLIENT_Y + MENU_HEIGHT + $2)) click 3
    settle
}

launch
right_click_at $COPY_BUTTON
expect_copy keys c
check "Copy Code's menu, Copy as CSS, gives the style sheet" "$(clipboard)" "$DEFAULT_CSS"
quit_app

launch
printf '%s' "$PAGE" | xclip -selection clipboard
wait_for_owner CLIPBOARD
right_click_at $COPY_BUTTON
keys p
expect_copy click_at $COPY_BUTTON
check "Paste colours takes a page's colours from the clipboard" "$(clipboard)" "$PAGE_TAG"
quit_app

printf '%s' "$PAGE" >"$WORK/page.html"
launch "$WORK/page.html"
expect_copy click_at $COPY_BUTTON
check "a page named on the command line gives its colours" "$(clipboard)" "$PAGE_TAG"
quit_app

LAUNCH_ERRORS=$WORK/errors launch "$WORK/missing.html"
expect_copy click_at $COPY_BUTTON
check "a missing file leaves the defaults" "$(clipboard)" "$DEFAULT_TAG"
check "a missing file is reported in one line" "$(cat "$WORK/errors")" \
    "colourforge: missing.html in $WORK could not be read: no such file or directory."
quit_app

echo "$PASSED passed, $FAILED failed"
[ "$FAILED" -eq 0 ]
