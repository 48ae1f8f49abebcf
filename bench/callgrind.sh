#!/usr/bin/env bash
# Counts the instructions Colour Forge and the toolkit's floor program execute
# on their main thread from launch until they ask the X server to map their
# first window, and until they put their first painted frame on screen, using
# valgrind's callgrind tool in a private Xvfb server.
#
# Usage: bench/callgrind.sh [build-dir] [runs]
#   build-dir  CMake build directory (default: build in the repository root)
#   runs       runs of each program, at least 2 (default: 7)
#
# Callgrind writes a profile part the moment the program calls xcb_map_window,
# and another at each QBackingStore::flush, so each count ends at the same point
# in every run whatever happens after. mapwatch stops the program once the first
# frame's part is written. The map alone could be made to come earlier by
# leaving work to the first paint; the count up to the first frame shows that.
#
# The callgrind files are kept in <build-dir>/bench/callgrind/ for
# callgrind_annotate. BENCH_PROGRAM overrides the program measured against the
# floor (default: <build-dir>/colourforge).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/xvfb.sh
source "$here/xvfb.sh"
build=${1:-$here/../build}
find_programs "$build"
runs=${2:-7}
check_runs "$runs" 2
if ! command -v valgrind >/dev/null; then
    echo "valgrind is not installed" >&2
    exit 1
fi

out=$(cd "$build" && pwd)/bench/callgrind
mkdir -p "$out"
rm -f "$out"/*.out* "$out"/*.log

start_xvfb

export QT_QPA_PLATFORM=xcb
export LANG=C.UTF-8

# Runs one program under callgrind and prints the main thread's instruction
# counts up to the map request and up to the first frame. $1 is the program,
# $2 the name for its files.
count() {
    local base="$out/$2.out"
    if ! "$mapwatch" --timeout 300 --then-wait-for "$base.2-01" valgrind --tool=callgrind \
        --separate-threads=yes --dump-before=xcb_map_window --dump-before='QBackingStore::flush*' \
        --callgrind-out-file="$base" "$1" >/dev/null 2>"$out/$2.log"; then
        echo "running $1 under callgrind failed:" >&2
        cat "$out/$2.log" >&2
        exit 1
    fi
    if [ ! -f "$base.1-01" ]; then
        echo "$1 never called xcb_map_window; see $out/$2.log" >&2
        exit 1
    fi
    if [ ! -f "$base.2-01" ]; then
        echo "$1 never flushed a frame; see $out/$2.log" >&2
        exit 1
    fi
    local map frame
    map=$(awk '/^totals:/ { print $2 }' "$base.1-01")
    frame=$(awk '/^totals:/ { print $2 }' "$base.2-01")
    echo "$map $((map + frame))"
}

# Reads numbers, one a line, and prints "<median> <spread>" where the spread
# is (max - min) / median in percent.
summarise() {
    sort -g | awk '{ v[NR] = $1 }
        END {
            m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
            printf "%.0f %.3f\n", m, (v[NR] - v[1]) * 100 / m
        }'
}

name=$(basename "$program")
if [ "$name" = bench_floor ]; then
    name=program
fi
echo "display $DISPLAY, $runs runs each, program: $program"

# An untimed launch of each fills any font and shader caches first.
"$mapwatch" "$program" >/dev/null 2>&1 || true
"$mapwatch" "$floor" >/dev/null 2>&1 || true

: >"$BENCH_TMP/program"
: >"$BENCH_TMP/floor"
: >"$BENCH_TMP/program-frame"
: >"$BENCH_TMP/floor-frame"
printf '%4s  %14s  %14s  %16s  %16s\n' run "program Ir" "floor Ir" "program frame Ir" "floor frame Ir"
for ((i = 1; i <= runs; i++)); do
    read -r p pf < <(count "$program" "$name.$i")
    read -r f ff < <(count "$floor" "bench_floor.$i")
    echo "$p" >>"$BENCH_TMP/program"
    echo "$f" >>"$BENCH_TMP/floor"
    echo "$pf" >>"$BENCH_TMP/program-frame"
    echo "$ff" >>"$BENCH_TMP/floor-frame"
    printf '%4d  %14d  %14d  %16d  %16d\n' "$i" "$p" "$f" "$pf" "$ff"
done

echo
printf '%-22s %16s %12s\n' "" "median Ir" "spread"
for series in program floor program-frame floor-frame; do
    read -r median spread < <(summarise <"$BENCH_TMP/$series")
    printf '%-22s %16d %11.3f%%\n' "$series" "$median" "$spread"
    declare "median_${series//-/_}=$median"
done
echo
awk -v p="$median_program" -v f="$median_floor" \
    'BEGIN { printf "start-up instruction ratio up to the map (median program / median floor): %.3f\n", p / f }'
awk -v p="$median_program_frame" -v f="$median_floor_frame" \
    'BEGIN { printf "up to the first frame (median program / median floor): %.3f\n", p / f }'
echo "callgrind files: $out (main thread up to the map: <name>.<run>.out.1-01, then to the first frame: .2-01)"
