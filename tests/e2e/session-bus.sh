#!/bin/bash
# Started without a session bus, the program starts none: libdbus would otherwise launch
# one through dbus-launch for the X display, and that bus outlives the program.
#   session-bus.sh path/to/colourforge
set -u
PROGRAM=$1
. "$(dirname "$0")/x11session.sh"
unset DBUS_SESSION_BUS_ADDRESS

# The buses started for this display: each launched process inherits DISPLAY.
bus_daemons() {
    local process name
    for process in /proc/[0-9]*; do
        read -r name <"$process/comm" 2>/dev/null || continue
        case $name in
        dbus-daemon | dbus-launch)
            tr '\0' '\n' <"$process/environ" 2>/dev/null | grep -qxF "DISPLAY=$DISPLAY" && echo "${process#/proc/}"
            ;;
        esac
    done
}
# Each case starts with none, or the program could join the last case's bus.
stop_bus_daemons() {
    local pids
    [ -n "${DISPLAY:-}" ] || return 0
    pids=$(bus_daemons)
    [ -z "$pids" ] && return 0
    kill $pids 2>/dev/null
    wait_until test -z "$(bus_daemons)"
}

trap 'stop_bus_daemons; stop_x_session' EXIT
start_x_session || exit 1
# dbus-launch writes the address of a bus it starts under the home folder: not the real one.
export HOME=$XDG_RUNTIME_DIR

check "dbus-launch is installed, so libdbus could start a bus" "$(command -v dbus-launch >/dev/null && echo yes)" "yes"

# The check below sees a bus that libdbus starts: any libdbus client does so here.
dbus-send --session --dest=org.freedesktop.DBus --type=method_call / org.freedesktop.DBus.Peer.Ping 2>/dev/null
check "a bus started by another program is seen" "$([ -n "$(bus_daemons)" ] && echo seen)" "seen"
stop_bus_daemons

for name in "no address" "an empty address"; do
    if [ "$name" = "an empty address" ]; then
        export DBUS_SESSION_BUS_ADDRESS=
    fi
    if ! launch; then
        check "$name: the program starts" "no" "yes"
        continue
    fi
    quit_app
    check "$name: no bus is left once the program has ended" "$(bus_daemons | tr '\n' ' ')" ""
    stop_bus_daemons
done

echo "$PASSED passed, $FAILED failed"
[ "$FAILED" -eq 0 ]
