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

# The best of five runs of cat | wc -l (warms the page cache for both).
best=""
for _ in 1 2 3 4 5; do
    start=$(date +%s%N)
    tr '\n' '\0' < "$list" | xargs -0 cat | wc -l > /dev/null
    end=$(date +%s%N)
    ns=$((end - start))
    if [ -z "$best" ] || [ "$ns" -lt "$best" ]; then best=$ns; fi
done
cat_mbs=$(awk -v b="$bytes" -v ns="$best" 'BEGIN { printf "%.1f", b / (ns / 1e9) / 1e6 }')

# The best of five repetitions, as for cat (the machine may be busy).
out=$("$bin" --benchmark_format=csv --benchmark_repetitions=5 2>/dev/null)
# bytes_per_second is the sixth column of the CSV report.
scan_bps=$(echo "$out" | awk -F, '/BM_PaginateSystemHeaders/ && !/stddev|_cv/ { if ($6 > m) m = $6 } END { print m }')
scan_mbs=$(awk -v b="$scan_bps" 'BEGIN { printf "%.1f", b / 1e6 }')

echo "files: $files, bytes: $bytes"
echo "cat | wc -l:  $cat_mbs MB/s"
echo "pagination:   $scan_mbs MB/s"
awk -v s="$scan_mbs" -v c="$cat_mbs" 'BEGIN { printf "ratio (pagination / cat | wc -l): %.2f\n", s / c }'
