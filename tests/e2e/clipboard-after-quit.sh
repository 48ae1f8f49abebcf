#!/bin/bash
# A tag copied just before the program ends stays on the clipboard: without a clipboard
# manager colourforge-keeper serves it until another program copies, with one (xfsettingsd
# here) the program hands the clipboard over as it exits. Quit and the signals of a logout
# or a kill end the program alike.
#   clipboard-after-quit.sh path/to/colourforge path/to/selectionprobe
set -u
PROGRAM=$1
SELECTIONPROBE=$2
PROGRAM_FILE=$(realpath "$PROGRAM")
KEEPER=$(dirname "$PROGRAM_FILE")/keeper/colourforge-keeper
. "$(dirname "$0")/x11session.sh"

if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] || [ -z "${INSIDE_SESSION:-}" ]; then
    INSIDE_SESSION=1 exec dbus-run-session -- "$0" "$@"
fi

trap 'kill "${MANAGER_PID:-}" 2>/dev/null; stop_x_session' EXIT
start_x_session || exit 1
# Job control, so that the program is not started with SIGINT ignored as a script's
# background commands otherwise are.
set -m

# Keepers on this test's display, counted before and after their exec: any process on
# this display running the program or the keeper once the program itself has ended.
keepers() {
    local pid exe
    for pid in $(pgrep colourforge); do
        exe=$(readlink "/proc/$pid/exe" 2>/dev/null) || continue
        [ "$exe" = "$KEEPER" ] || [ "$exe" = "$PROGRAM_FILE" ] || continue
        tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "DISPLAY=$DISPLAY" && echo "$pid"
    done
}

# Runs a command every 50 ms until it prints the expected text, for five seconds at most.
await() {
    local expected=$1
    shift
    for _ in $(seq 100); do
        [ "$("$@")" = "$expected" ] && return 0
        sleep 0.05
    done
    return 1
}

keeper_count() { keepers | wc -l; }

# Starts the program and copies a tag that differs from the defaults.
launch_and_copy() {
    launch
    keys ctrl+a
    type_text "$1"
    keys Tab alt+c
}

# Ends the program with Alt+Q, the window manager's close (openbox: Alt+F4) or a signal,
# and waits for it.
end_program() {
    case $1 in
    Quit) keys alt+q ;;
    Close) keys alt+F4 ;;
    *) kill -s "$1" "$APP_PID" ;;
    esac
    wait "$APP_PID"
    check "$2: the program ends successfully" "$?" "0"
    APP_PID=
}

# Another program copies; the keeper has nothing left to do and ends.
another_program_copies() {
    echo other | xclip -selection clipboard
    await 0 keeper_count
    check "$1: the keeper ends once another program copies" "$(keeper_count)" "0"
    check "$1: the other program's text is on the clipboard" "$(clipboard)" "other"
}

for how in Quit Close TERM INT HUP; do
    case="no manager, $how"
    launch_and_copy 9
    COPIED=$(clipboard)
    end_program "$how" "$case"
    await "$COPIED" clipboard
    check "$case: the tag stays on the clipboard" "$(clipboard)" "$COPIED"
    check "$case: one keeper serves it" "$(keeper_count)" "1"
    another_program_copies "$case"
done

launch_and_copy 9
COPIED=$(clipboard)
end_program Quit "no manager, asked for as"
for target in UTF8_STRING STRING TEXT; do
    await "$COPIED" xclip -o -selection clipboard -t "$target"
    check "the keeper gives the tag as $target" "$(xclip -o -selection clipboard -t "$target")" "$COPIED"
done
# A paste that asks for STRING reads the bytes as Latin-1 by the reply's type.
hex() { printf '%s' "$1" | od -An -tx1 | tr -d ' \n'; }
check "the keeper answers UTF8_STRING as UTF8_STRING" \
    "$("$SELECTIONPROBE" CLIPBOARD UTF8_STRING)" "UTF8_STRING $(hex "$COPIED")"
check "the keeper answers STRING as STRING" "$("$SELECTIONPROBE" CLIPBOARD STRING)" "STRING $(hex "$COPIED")"
check "the keeper answers TEXT as STRING when Latin-1 holds the tag" \
    "$("$SELECTIONPROBE" CLIPBOARD TEXT)" "STRING $(hex "$COPIED")"
check "the keeper lists the text formats and TIMESTAMP among its targets" \
    "$(xclip -o -selection clipboard -t TARGETS | sort | tr '\n' ' ')" "STRING TARGETS TEXT TIMESTAMP UTF8_STRING "
check "the keeper refuses a format it does not have" "$(xclip -o -selection clipboard -t image/png 2>&1)" \
    "Error: target image/png not available"
check "the keeper still serves after a refusal" "$(keeper_count)" "1"
another_program_copies "after the formats"

# The keeper on its own, with text beyond ASCII: "grü €" (ü is in Latin-1, € is not).
printf 'gr\303\274 \342\202\254' | "$KEEPER" "$("$X11WAIT" owner CLIPBOARD)" &
KEEPER_PID=$!
await "UTF8_STRING 6772c3bc20e282ac" "$SELECTIONPROBE" CLIPBOARD UTF8_STRING
check "text beyond Latin-1 as UTF8_STRING keeps every character" \
    "$("$SELECTIONPROBE" CLIPBOARD UTF8_STRING)" "UTF8_STRING 6772c3bc20e282ac"
check "text beyond Latin-1 as STRING is Latin-1, with ? for what it lacks" \
    "$("$SELECTIONPROBE" CLIPBOARD STRING)" "STRING 6772fc203f"
check "text beyond Latin-1 as TEXT is UTF8_STRING, losing nothing" \
    "$("$SELECTIONPROBE" CLIPBOARD TEXT)" "UTF8_STRING 6772c3bc20e282ac"
another_program_copies "text beyond Latin-1"
wait "$KEEPER_PID"
check "the keeper ends successfully" "$?" "0"

launch
end_program Quit "nothing copied"
check "nothing copied: no keeper starts" "$(keeper_count)" "0"
check "nothing copied: the clipboard keeps what another program copied" "$(clipboard)" "other"

launch_and_copy 7
echo later | xclip -selection clipboard
await later clipboard
end_program Quit "copied, then another program copied"
check "copied, then another program copied: no keeper starts" "$(keeper_count)" "0"
check "copied, then another program copied: its text stays" "$(clipboard)" "later"

xfsettingsd --no-daemon --sm-client-disable >/dev/null 2>&1 &
MANAGER_PID=$!
# Ready once it owns the CLIPBOARD_MANAGER selection and answers on it.
for _ in $(seq 200); do
    xclip -o -selection CLIPBOARD_MANAGER -t TARGETS >/dev/null 2>&1 && break
    sleep 0.05
done

for how in Quit TERM; do
    case="clipboard manager, $how"
    launch_and_copy 8
    COPIED=$(clipboard)
    end_program "$how" "$case"
    await "$COPIED" clipboard
    check "$case: the tag stays on the clipboard" "$(clipboard)" "$COPIED"
    check "$case: the manager keeps it, no keeper" "$(keeper_count)" "0"
done
kill "$MANAGER_PID"
wait "$MANAGER_PID" 2>/dev/null
MANAGER_PID=

launch_and_copy 6
COPIED=$(clipboard)
end_program Quit "display closes"
await "$COPIED" clipboard
kill "$XVFB_PID"
await 0 keeper_count
check "the keeper ends when the display closes" "$(keeper_count)" "0"

echo "$PASSED passed, $FAILED failed"
[ "$FAILED" -eq 0 ]
