#!/usr/bin/env bash
# Scans the system's C headers (below 64,000 lines) with the pagination
# benchmark and, on the same files in the same run, times `cat FILES | wc -l`;
# prints both speeds and their ratio (pagination / cat). Usage:
# bench/paginate.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bin="${1:-$root/build}/bench/bench_paginate"
list=$(mktemp)
trap 'rm -f "$list"' EXIT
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
done
cat_mbs=$(awk -v b="$bytes" -v ns="$best" 'BEGIN { printf "%.1f", b / (ns / 1e9) / 1e6 }')
scan_mbs=$(awk -v b="$scan_bps" 'BEGIN { printf "%.1f", b / 1e6 }')

echo "files: $files, bytes: $bytes"
echo "cat | wc -l:  $cat_mbs MB/s"
echo "pagination:   $scan_mbs MB/s"
awk -v s="$scan_mbs" -v c="$cat_mbs" 'BEGIN { printf "ratio (pagination / cat | wc -l): %.2f\n", s / c }'
