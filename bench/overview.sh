#!/usr/bin/env bash
# Refresh of the overview window on directories of 1,000 and 10,000 files
# (offscreen): the time for 10,000 against its 200 ms goal, and the ratio of
# the two times (10 when the refresh grows linearly with the files).
# Usage: bench/overview.sh BUILD_DIR
set -euo pipefail
bin="${1:-build}/bench/bench_overview"
out=$(QT_QPA_PLATFORM=offscreen "$bin" --benchmark_format=csv 2>/dev/null)
small=$(echo "$out" | awk -F, '/RefreshOverview\/1000"?,/ {print $4}')
large=$(echo "$out" | awk -F, '/RefreshOverview\/10000"?,/ {print $4}')
echo "refresh of 1,000 files: ${small} ms; of 10,000 files: ${large} ms (goal: under 200 ms)"
awk -v s="$small" -v l="$large" 'BEGIN { printf "ratio (10,000 / 1,000 files): %.1f (linear: 10)\n", l / s }'
