# shellcheck shell=bash
# Sourced by startup.sh and callgrind.sh: finds the programs to measure, starts a
# private Xvfb server with no window manager, exports DISPLAY for it and stops it
# when the script exits.
#
# Sets BENCH_TMP to a scratch directory that is removed on exit as well. The
# measured programs get a private XDG_RUNTIME_DIR inside it and a session bus
# address that leads nowhere, so that no program tries to start a bus of its
# own while it is being measured.

BENCH_TMP=$(mktemp -d)
xvfb_pid=""

stop_xvfb() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
    fi
    rm -rf "$BENCH_TMP"
}
trap stop_xvfb EXIT
trap 'exit 130' INT TERM

start_xvfb() {
    # Xvfb picks a free display number itself and writes it to fd 3. The fd is a
    # FIFO made before Xvfb starts: reading it waits for exactly that line (a plain
    # file may not exist yet when a loaded machine runs this line first), and meets
    # its end at once if Xvfb dies before writing.
    mkfifo "$BENCH_TMP/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp \
        3>"$BENCH_TMP/display" 2>"$BENCH_TMP/xvfb.log" &
    xvfb_pid=$!

    local number=""
    read -r -t 30 number <"$BENCH_TMP/display" || true
    if ! [[ "$number" =~ ^[0-9]+$ ]]; then
        echo "Xvfb did not start:" >&2
        cat "$BENCH_TMP/xvfb.log" >&2
        exit 1
    fi
    export DISPLAY=":$number"
    mkdir -m 700 "$BENCH_TMP/runtime"
    export XDG_RUNTIME_DIR="$BENCH_TMP/runtime"
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$BENCH_TMP/runtime/no-bus"
}

# Sets mapwatch, floor and program from the build directory; BENCH_PROGRAM
# overrides the program measured against the floor.
find_programs() {
    mapwatch="$1/bench/mapwatch"
    floor="$1/bench/bench_floor"
    program=${BENCH_PROGRAM:-"$1/colourforge"}
    local file
    for file in "$mapwatch" "$floor" "$program"; do
        if [ ! -x "$file" ]; then
            echo "missing $file: build the project first" >&2
            exit 1
        fi
    done
}

check_runs() {
    if ! [[ "$1" =~ ^[0-9]+$ ]] || [ "$1" -lt "$2" ]; then
        echo "runs must be a number of at least $2" >&2
        exit 2
    fi
}
