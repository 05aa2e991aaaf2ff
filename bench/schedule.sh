#!/usr/bin/env bash
# Prints the time per file of scheduling 1,000, 8,000 and 32,000 small files
# of one directory and the ratio of the slowest to the fastest (flat within
# 25%: at most 1.25). Usage: bench/schedule.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bin="${1:-$root/build}/bench/bench_schedule"
out=$("$bin" --benchmark_format=csv --benchmark_repetitions=3 2>/dev/null)
# items_per_second is the seventh column of the CSV report; the best of the
# repetitions of each size.
echo "$out" | awk -F, '
    /BM_ScheduleDirectory\/[0-9]+"?,/ && !/_mean|_median|_stddev|_cv/ {
        split($1, part, "/"); n = part[2] + 0
        if ($7 > best[n]) best[n] = $7
    }
    END {
        k = 0
        for (n in best) size[++k] = n + 0
        for (i = 2; i <= k; i++)
            for (j = i; j > 1 && size[j - 1] > size[j]; j--) {
                t = size[j]; size[j] = size[j - 1]; size[j - 1] = t
            }
        lo = 0; hi = 0
        for (i = 1; i <= k; i++) {
            us = 1e6 / best[size[i]]
            printf "%6d files: %.2f us per file\n", size[i], us
            if (lo == 0 || us < lo) lo = us
            if (us > hi) hi = us
        }
        printf "ratio (slowest / fastest per file): %.2f\n", hi / lo
    }'
