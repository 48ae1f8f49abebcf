#!/bin/bash
# Picking a colour from the screen on X11: from the bare desktop, from another program's
# window and with the keyboard, and giving up; after each, another program can take the
# pointer and the keyboard again.
#   screen-picker.sh path/to/colourforge path/to/grabprobe
set -u
PROGRAM=$1
GRABPROBE=$2
. "$(dirname "$0")/x11session.sh"
trap 'kill "${XMESSAGE_PID:-}" "${HOLDER_PID:-}" 2>/dev/null; stop_x_session' EXIT
start_x_session || exit 1
# Inside a Wayland session the program would ask the desktop portal instead.
unset WAYLAND_DISPLAY

DEFAULT_TAG='<BODY BGCOLOR="#FFFFFF" TEXT="#000000" LINK="#0000FF" ALINK="#FF0000" VLINK="#400040">'
tag_with() { echo "$DEFAULT_TAG" | sed "s/$1=\"#[0-9A-F]*\"/$1=\"#$2\"/"; }

# The VLINK code label, in client-area pixels.
VLINK_CODE_LABEL="176 156"

grabs() { "$GRABPROBE"; }
FREE="pointer free, keyboard free"
grabs_held() { ! "$GRABPROBE" >/dev/null; }
grabs_free() { "$GRABPROBE" >/dev/null; }

# Chooses "Pick from screen" in the menu that is open; returns once the program holds the
# pointer and the keyboard. Once the program has handled the key, the menu's own grabs are
# gone, so grabs held then are the pick's.
choose_pick() {
    keys s
    wait_until grabs_held || echo "the program never took the pointer and the keyboard" >&2
}

# Opens the VLINK code label's menu and chooses "Pick from screen".
pick_from_screen() {
    xdotool mousemove --sync $((CLIENT_X + ${VLINK_CODE_LABEL% *})) $((CLIENT_Y + MENU_HEIGHT + ${VLINK_CODE_LABEL#* })) click 3
    settle
    choose_pick
}

copy_tag() {
    keys alt+c
    clipboard
}

pointer_at() { xdotool getmouselocation | awk '{print $1, $2}' | tr -d 'xy:'; }

xsetroot -solid '#123456'
launch
pick_from_screen
check "while picking, another program cannot take the pointer or the keyboard" "$(grabs)" "pointer held, keyboard held"
xdotool mousemove --sync 20 20 click 1
wait_until grabs_free
check "a click on the bare desktop ends the pick" "$(grabs)" "$FREE"
check "and takes the desktop's colour for VLINK alone" "$(copy_tag)" "$(tag_with VLINK 123456)"
quit_app

launch
pick_from_screen
xdotool mousemove --sync 20 20
keys Escape
check "Esc ends the pick" "$(grabs)" "$FREE"
check "and changes nothing" "$(copy_tag)" "$DEFAULT_TAG"
pick_from_screen
xdotool mousemove --sync 20 20 click 3
wait_until grabs_free
check "a right click ends the pick" "$(grabs)" "$FREE"
check "and changes nothing" "$(copy_tag)" "$DEFAULT_TAG"
quit_app

# From the keyboard alone: Shift+F10 in the VLINK blue box opens its edit menu with the
# row's items after it.
launch
keys Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab
keys shift+F10
choose_pick
xdotool mousemove --sync 20 20
keys Return
check "Shift+F10 in a box offers the pick too" "$(copy_tag)" "$(tag_with VLINK 123456)"
check "after which nothing is held" "$(grabs)" "$FREE"
quit_app

# Another program's window: an xmessage on a known background.
xmessage -bg '#ABCDEF' -fg '#ABCDEF' -geometry 200x100+10+10 "Colour Forge test" >/dev/null 2>&1 &
XMESSAGE_PID=$!
XMESSAGE=$(xdotool search --sync --onlyvisible --name '^xmessage$' | head -n1)
read -r MSG_X MSG_Y _ _ < <(window_geometry "$XMESSAGE")
launch
pick_from_screen
xdotool mousemove --sync $((MSG_X + 5)) $((MSG_Y + 5)) click 1
wait_until grabs_free
check "a click on another program's window ends the pick" "$(grabs)" "$FREE"
check "and takes that window's colour" "$(copy_tag)" "$(tag_with VLINK ABCDEF)"
quit_app
kill "$XMESSAGE_PID"
XMESSAGE_PID=

# The keyboard: a desktop of alternating columns, one pixel wide.
PATTERN=$(mktemp)
printf '#define p_width 2\n#define p_height 1\nstatic unsigned char p_bits[] = {\n   0x01 };\n' >"$PATTERN"
xsetroot -bitmap "$PATTERN" -fg '#FEDCBA' -bg '#0A0B0C'
rm -f "$PATTERN"
launch
pick_from_screen
xdotool mousemove --sync 100 20
keys Right
check "Right moves the pointer one pixel" "$(pointer_at)" "101 20"
keys Return
check "Enter ends the pick" "$(grabs)" "$FREE"
check "and takes the pixel the pointer was moved onto" "$(copy_tag)" "$(tag_with VLINK 0A0B0C)"
pick_from_screen
xdotool mousemove --sync 101 21
keys Down Left Up Up
check "the arrow keys move the pointer one pixel each" "$(pointer_at)" "100 20"
keys shift+Right shift+Down
check "with Shift, ten pixels each" "$(pointer_at)" "110 30"
keys shift+Left shift+Up
keys Return
check "and Enter takes the pixel under it" "$(copy_tag)" "$(tag_with VLINK FEDCBA)"
check "after which nothing is held" "$(grabs)" "$FREE"

# Closed in the middle of a pick, as a session ending would close it: the program quits,
# and lets go of the pointer and the keyboard as it goes.
pick_from_screen
wmctrl -i -c "$WINDOW"
wait_until grabs_free
check "closing the window in the middle of a pick frees the pointer and keyboard" "$(grabs)" "$FREE"
wait "$APP_PID"
check "and the program ends, successfully" "$?" "0"
APP_PID=

# Another program holds the pointer, as one with a menu open would: the pick cannot start,
# and the note says why instead of nothing happening.
launch
"$GRABPROBE" --hold-pointer >"$XDG_RUNTIME_DIR/holder" &
HOLDER_PID=$!
wait_until grep -q holding "$XDG_RUNTIME_DIR/holder"
keys Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab
keys shift+F10 s
note_window() { NOTE=$(xdotool search --onlyvisible --name "^$1" 2>/dev/null | head -n1) && [ -n "$NOTE" ]; }
WAIT_SECONDS=10 wait_until note_window "Nothing picked"
check "a pick that cannot take the pointer says so in the note" \
    "$(note_window "Nothing picked" && xdotool getwindowname "$NOTE")" \
    "Nothing picked: another program holds the pointer or the keyboard. Close its menu or dialog and try again."
kill "$HOLDER_PID"
wait "$HOLDER_PID" 2>/dev/null
HOLDER_PID=
wait_until grabs_free
check "and the program holds nothing" "$(grabs)" "$FREE"
check "nothing was taken" "$(copy_tag)" "$DEFAULT_TAG"
quit_app

echo "$PASSED passed, $FAILED failed"
[ "$FAILED" -eq 0 ]
