#!/bin/bash
# One colour into a row and out of it through the rows' menus, and undo and redo by keys,
# through the real program, menus, keys and clipboard.
#   everyday.sh path/to/colourforge
set -u
PROGRAM=$1
. "$(dirname "$0")/x11session.sh"
trap stop_x_session EXIT
start_x_session || exit 1

# Centres of controls in the client area below the menu bar, in pixels at 96 dpi.
COPY_BUTTON="76 200"
RESET_BUTTON="76 240"
BGCOLOR_CODE="176 28"
TEXT_CODE="176 60"
LINK_CODE="176 92"
ALINK_CODE="176 124"
VLINK_CODE="176 156"
TEXT_RED_BOX="248 60"
DEFAULT_TAG='<BODY BGCOLOR="#FFFFFF" TEXT="#000000" LINK="#0000FF" ALINK="#FF0000" VLINK="#400040">'

right_click_at() {
    xdotool mousemove $((CLIENT_X + $1)) $((CLIENT_Y + MENU_HEIGHT + $2)) click 3
    settle
}

to_clipboard() {
    printf '%s' "$1" | xclip -selection clipboard
    wait_for_owner CLIPBOARD
}

tag() {
    expect_copy click_at $COPY_BUTTON
    clipboard
}

launch
to_clipboard 'hsl(30 100% 50%)'
right_click_at $TEXT_CODE
keys o
to_clipboard '#f80'
right_click_at $LINK_CODE
keys o
to_clipboard 'not a colour'
right_click_at $ALINK_CODE
keys o
check "Paste colour takes hsl() and #f80 into their rows and refuses a non-colour" "$(tag)" \
    '<BODY BGCOLOR="#FFFFFF" TEXT="#FF8000" LINK="#FF8800" ALINK="#FF0000" VLINK="#400040">'
right_click_at $VLINK_CODE
expect_copy keys l
check "Copy hsl() of #400040" "$(clipboard)" 'hsl(300, 100%, 12.5%)'
quit_app

launch
click_at $TEXT_RED_BOX
keys ctrl+a
type_text 200
right_click_at $TEXT_RED_BOX
expect_copy keys h
check "a row's menu enters the value still being typed before it copies" "$(clipboard)" '#C80000'
quit_app

launch
to_clipboard '<body bgcolor=navy text=yellow>'
right_click_at $COPY_BUTTON
keys p
keys ctrl+z
check "Ctrl+Z after Paste colours gives the colours back" "$(tag)" "$DEFAULT_TAG"
keys ctrl+shift+z
check "Ctrl+Shift+Z pastes them again" "$(tag)" \
    '<BODY BGCOLOR="#000080" TEXT="#FFFF00" LINK="#0000FF" ALINK="#FF0000" VLINK="#400040">'
quit_app

launch
to_clipboard '#abcdef'
right_click_at $BGCOLOR_CODE
keys o
click_at $RESET_BUTTON
check "Reset Defaults resets" "$(tag)" "$DEFAULT_TAG"
keys ctrl+z
check "Ctrl+Z after Reset Defaults gives the colours back" "$(tag)" \
    '<BODY BGCOLOR="#ABCDEF" TEXT="#000000" LINK="#0000FF" ALINK="#FF0000" VLINK="#400040">'
quit_app

PAGE_FOLDER=$(mktemp -d)
trap 'stop_x_session; rm -rf "$PAGE_FOLDER"' EXIT
printf '<!DOCTYPE html>\n<style>\nbody { color: #111; }\n</style>\n<p>A page.\n' >"$PAGE_FOLDER/page.html"
launch "$PAGE_FOLDER/page.html"
click_at $TEXT_RED_BOX
keys ctrl+a
type_text 200
keys ctrl+s
check "Ctrl+S writes the value still being typed into the page, in place" "$(cat "$PAGE_FOLDER/page.html")" \
    "$(printf '<!DOCTYPE html>\n<style>\nbody { color: #c81111; }\n</style>\n<p>A page.')"
keys ctrl+z
right_click_at $COPY_BUTTON
keys s
check "Save into page.html from Copy Code's menu writes the colour undone" "$(cat "$PAGE_FOLDER/page.html")" \
    "$(printf '<!DOCTYPE html>\n<style>\nbody { color: #111111; }\n</style>\n<p>A page.')"
quit_app

echo "$PASSED passed, $FAILED failed"
[ "$FAILED" -eq 0 ]
