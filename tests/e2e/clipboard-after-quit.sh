#!/bin/bash
# A tag copied just before quitting stays on the clipboard when a clipboard manager runs
# (xfsettingsd here): the program hands the clipboard over as it exits.
#   clipboard-after-quit.sh path/to/colourforge
set -u
PROGRAM=$1
. "$(dirname "$0")/x11session.sh"

if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] || [ -z "${INSIDE_SESSION:-}" ]; then
    INSIDE_SESSION=1 exec dbus-run-session -- "$0" "$@"
fi

trap 'kill "${MANAGER_PID:-}" 2>/dev/null; stop_x_session' EXIT
start_x_session || exit 1

launch
keys ctrl+a
type_text 9
keys Tab alt+c
COPIED=$(clipboard)
keys alt+q
wait "$APP_PID"
check "the program ends successfully" "$?" "0"
APP_PID=
check "without a clipboard manager the copy goes with the program" "$(clipboard)" ""

xfsettingsd --no-daemon --sm-client-disable >/dev/null 2>&1 &
MANAGER_PID=$!
# Ready once it owns the CLIPBOARD_MANAGER selection and answers on it.
for _ in $(seq 200); do
    xclip -o -selection CLIPBOARD_MANAGER -t TARGETS >/dev/null 2>&1 && break
    sleep 0.05
done

launch
keys ctrl+a
type_text 9
keys Tab alt+c
check "the tag is on the clipboard" "$(clipboard)" "$COPIED"
keys alt+q
wait "$APP_PID"
APP_PID=
sleep 0.3
check "the tag stays on the clipboard after Quit" "$(clipboard)" "$COPIED"

echo "$PASSED passed, $FAILED failed"
[ "$FAILED" -eq 0 ]
