#!/usr/bin/env bash
# Counts the instructions Colour Forge and the toolkit's floor program execute
# on their main thread from launch until they ask the X server to map their
# first window, using valgrind's callgrind tool in a private Xvfb server.
#
# Usage: bench/callgrind.sh [build-dir] [runs]
#   build-dir  CMake build directory (default: build in the repository root)
#   runs       runs of each program, at least 2 (default: 7)
#
# Callgrind writes a profile part the moment the program calls xcb_map_window,
# so the count ends at the same point in every run whatever happens after.
# mapwatch stops the program once the window is mapped.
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
# count up to the map request. $1 is the program, $2 the name for its files.
count() {
    local base="$out/$2.out"
    if ! "$mapwatch" --timeout 300 valgrind --tool=callgrind --separate-threads=yes \
        --dump-before=xcb_map_window --callgrind-out-file="$base" "$1" \
        >/dev/null 2>"$out/$2.log"; then
        echo "running $1 under callgrind failed:" >&2
        cat "$out/$2.log" >&2
        exit 1
    fi
    if [ ! -f "$base.1-01" ]; then
        echo "$1 never called xcb_map_window; see $out/$2.log" >&2
        exit 1
    fi
    awk '/^totals:/ { print $2 }' "$base.1-01"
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
printf '%4s  %16s  %16s\n' run "program Ir" "floor Ir"
for ((i = 1; i <= runs; i++)); do
    p=$(count "$program" "$name.$i")
    f=$(count "$floor" "bench_floor.$i")
    echo "$p" >>"$BENCH_TMP/program"
    echo "$f" >>"$BENCH_TMP/floor"
    printf '%4d  %16d  %16d\n' "$i" "$p" "$f"
done

read -r p_median p_spread < <(summarise <"$BENCH_TMP/program")
read -r f_median f_spread < <(summarise <"$BENCH_TMP/floor")

echo
printf '%-16s %16s %12s\n' "" "median Ir" "spread"
printf '%-16s %16d %11.3f%%\n' program "$p_median" "$p_spread"
printf '%-16s %16d %11.3f%%\n' floor "$f_median" "$f_spread"
echo
awk -v p="$p_median" -v f="$f_median" \
    'BEGIN { printf "start-up instruction ratio (median program / median floor): %.3f\n", p / f }'
echo "callgrind files: $out (main thread up to the map: <name>.<run>.out.1-01)"
