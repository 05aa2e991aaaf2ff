#!/usr/bin/env bash
# Prints how long the editing window takes to repaint on a 60,000-line file
# (opening it, one Page Down, a thumb jump to the middle) beside the 16 ms of
# one frame. Usage: bench/edit_view.sh BUILD_DIR
set -euo pipefail
bin="${1:-build}/bench/bench_edit_view"
out=$(QT_QPA_PLATFORM=offscreen "$bin" --benchmark_format=csv 2>/dev/null)
for name in BM_OpenWindow BM_PageDown BM_ThumbToMiddle; do
    ms=$(echo "$out" | awk -F, -v n="\"$name\"" '$1 == n {print $4}')
    awk -v n="$name" -v t="$ms" 'BEGIN { printf "%-18s %8.3f ms  (%.2f of a 16 ms frame)\n", n, t, t / 16 }'
done
