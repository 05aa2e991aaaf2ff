#!/usr/bin/env bash
# Scans the system's C headers (below 64,000 lines) with the pagination
# benchmark and, on the same files in the same run, times `cat FILES | wc -l`;
# prints both speeds and their ratio (pagination / cat), and how fast the
# reader alone takes the files (what the scan adds to it is the rest). Then times
# `marlinde --status` beside `cat | wc -l` over the same headers three ways:
# copied into one flat directory, in their own directories, and 32,000 files
# in one directory; each on every core and with MARLINDE_THREADS=1, as the
# ratio cat time / marlinde time (1.0: as fast as cat). Usage:
# bench/paginate.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bin="${1:-$root/build}/bench/bench_paginate"
marlinde="${1:-$root/build}/src/marlinde"
list=$(mktemp)
scratch=$(mktemp -d)
trap 'rm -rf "$list" "$scratch"' EXIT
"$bin" --list > "$list"
files=$(wc -l < "$list")
bytes=$(tr '\n' '\0' < "$list" | xargs -0 stat -c %s | awk '{ s += $1 } END { print s }')

# Three rounds, each timing cat | wc -l twice and the benchmark twice, side
# by side so that a busy machine weighs on both alike; the best of each.
best=""
scan_bps=0
for _ in 1 2 3; do
    for _ in 1 2; do
        start=$(date +%s%N)
        tr '\n' '\0' < "$list" | xargs -0 cat | wc -l > /dev/null
        end=$(date +%s%N)
        ns=$((end - start))
        if [ -z "$best" ] || [ "$ns" -lt "$best" ]; then best=$ns; fi
    done
    out=$("$bin" --benchmark_format=csv --benchmark_repetitions=2 2>/dev/null)
    # bytes_per_second is the sixth column of the CSV report.
    round=$(echo "$out" | awk -F, '/BM_PaginateSystemHeaders/ && !/stddev|_cv/ { if ($6 > m) m = $6 } END { print m + 0 }')
    scan_bps=$(awk -v a="$scan_bps" -v b="$round" 'BEGIN { print (b > a ? b : a) }')
    round=$(echo "$out" | awk -F, '/BM_ReadSystemHeaders/ && !/stddev|_cv/ { if ($6 > m) m = $6 } END { print m + 0 }')
    read_bps=$(awk -v a="${read_bps:-0}" -v b="$round" 'BEGIN { print (b > a ? b : a) }')
done
cat_mbs=$(awk -v b="$bytes" -v ns="$best" 'BEGIN { printf "%.1f", b / (ns / 1e9) / 1e6 }')
scan_mbs=$(awk -v b="$scan_bps" 'BEGIN { printf "%.1f", b / 1e6 }')

echo "files: $files, bytes: $bytes"
echo "cat | wc -l:  $cat_mbs MB/s"
echo "pagination:   $scan_mbs MB/s (goal: 250 MB/s on one core)"
awk -v b="$read_bps" 'BEGIN { printf "reading alone: %.1f MB/s (the same files through the reader, nothing scanned)\n", b / 1e6 }'
awk -v s="$scan_mbs" -v c="$cat_mbs" 'BEGIN { printf "ratio (pagination / cat | wc -l): %.2f\n", s / c }'

# --status beside cat | wc -l. Best of three of each, side by side.
export MARLINDE_INI="$scratch/MARLINDE.INI"
best_ns() { # command...
    local best="" start end ns
    for _ in 1 2 3; do
        start=$(date +%s%N)
        "$@" >/dev/null 2>&1 || true
        end=$(date +%s%N)
        ns=$((end - start))
        if [ -z "$best" ] || [ "$ns" -lt "$best" ]; then best=$ns; fi
    done
    echo "$best"
}
cat_files() { find "$@" -maxdepth 1 -type f -name '*.h' -print0 | xargs -0 cat | wc -l; }
compare() { # label, then the paths --status is given
    local label=$1
    shift
    local c all one
    c=$(best_ns cat_files "$@")
    all=$(best_ns "$marlinde" --status "$@")
    one=$(best_ns env MARLINDE_THREADS=1 "$marlinde" --status "$@")
    awk -v l="$label" -v c="$c" -v a="$all" -v o="$one" 'BEGIN {
        printf "%s: cat | wc -l %.2f s, --status %.2f s (ratio %.2f), one thread %.2f s (ratio %.2f)\n",
            l, c / 1e9, a / 1e9, c / a, o / 1e9, c / o }'
}
if [ -x "$marlinde" ]; then
    flat="$scratch/flat"
    mkdir -p "$flat"
    find /usr/include -name '*.h' -type f | while IFS= read -r f; do
        n=${f#/usr/include/}
        cp "$f" "$flat/${n//\//_}"
    done
    mapfile -t dirs < <(find /usr/include -name '*.h' -type f -printf '%h\n' | sort -u)
    many="$scratch/many"
    mkdir -p "$many"
    i=0
    while [ "$i" -lt 32000 ]; do
        for f in "$flat"/*; do
            [ "$i" -lt 32000 ] || break
            ln "$f" "$many/$i-${f##*/}"
            i=$((i + 1))
        done
    done
    echo "cores: $(nproc)"
    compare "headers in one directory ($(ls "$flat" | wc -l) files)" "$flat"
    compare "headers in their own directories (${#dirs[@]})" "${dirs[@]}"
    compare "32,000 files in one directory" "$many"
fi
