#!/usr/bin/env bash
# Start-up benchmark: time from launch until the first window is mapped, and
# resident memory at that moment, for Colour Forge and for a bare Qt Widgets
# program (the toolkit's floor). Runs alternate between the two programs so
# that drift in the machine's load affects both alike.
#
# Usage: bench/startup.sh [build-dir] [runs]
#   build-dir  CMake build directory (default: build in the repository root)
#   runs       timed runs of each program, at least 10 (default: 20)
#
# BENCH_PROGRAM overrides the program measured against the floor
# (default: <build-dir>/colourforge).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/xvfb.sh
source "$here/xvfb.sh"
find_programs "${1:-$here/../build}"
runs=${2:-20}
check_runs "$runs" 10

start_xvfb

export QT_QPA_PLATFORM=xcb
export LANG=C.UTF-8

# Prints "<ms> <KiB>" for one launch of the given program. The programs'
# messages go to a log that is shown only when a launch fails.
measure() {
    local result
    if ! result=$("$mapwatch" "$1" 2>"$BENCH_TMP/program.log"); then
        echo "measuring $1 failed:" >&2
        cat "$BENCH_TMP/program.log" >&2
        exit 1
    fi
    echo "$result"
}

# Reads numbers, one a line, and prints their median.
median() {
    sort -g | awk '{ v[NR] = $1 }
        END {
            if (NR == 0) exit 1
            if (NR % 2) printf "%.3f\n", v[(NR + 1) / 2]
            else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2
        }'
}

echo "display $DISPLAY, $runs runs each, program: $program"
measure "$program" >/dev/null
measure "$floor" >/dev/null

results="$BENCH_TMP/results"
: >"$results"
printf '%4s  %12s %12s  %12s %12s  %10s %10s\n' \
    run "program ms" "program KiB" "floor ms" "floor KiB" "time ratio" "mem ratio"
for ((i = 1; i <= runs; i++)); do
    program_result=$(measure "$program")
    floor_result=$(measure "$floor")
    read -r p_ms p_kib <<<"$program_result"
    read -r f_ms f_kib <<<"$floor_result"
    echo "$p_ms $p_kib $f_ms $f_kib" >>"$results"
    awk -v i="$i" -v pm="$p_ms" -v pk="$p_kib" -v fm="$f_ms" -v fk="$f_kib" 'BEGIN {
        printf "%4d  %12.1f %12d  %12.1f %12d  %10.3f %10.3f\n", i, pm, pk, fm, fk, pm / fm, pk / fk
    }'
done

# Median of column $1 of the results, or of column $1 divided by column $2.
column_median() {
    awk -v a="$1" -v b="${2:-0}" '{ print b ? $a / $b : $a }' "$results" | median
}

p_ms=$(column_median 1)
p_kib=$(column_median 2)
f_ms=$(column_median 3)
f_kib=$(column_median 4)
time_ratio=$(column_median 1 3)
mem_ratio=$(column_median 2 4)

echo
printf '%-16s %12s %12s\n' "" "time (ms)" "RSS (KiB)"
printf '%-16s %12.1f %12.0f\n' "program median" "$p_ms" "$p_kib"
printf '%-16s %12.1f %12.0f\n' "floor median" "$f_ms" "$f_kib"
echo
printf 'startup time ratio (median of pairs):   %.2f\n' "$time_ratio"
printf 'startup memory ratio (median of pairs): %.2f\n' "$mem_ratio"
