#!/usr/bin/env bash
# Prints the cost of laying out a 60,000-line file and how much a random seek
# costs against a sequential one (it should stay within a small factor: a
# seek steps at most one page). Usage: bench/pages.sh BUILD_DIR
set -euo pipefail
bin="${1:-build}/bench/bench_pages"
out=$("$bin" --benchmark_format=csv 2>/dev/null)
layout=$(echo "$out" | awk -F, '/BM_BuildPages/ {print $4}')
seq=$(echo "$out" | awk -F, '/BM_SeekSequential/ {print $4}')
rnd=$(echo "$out" | awk -F, '/BM_SeekRandom/ {print $4}')
echo "layout of 60,000 lines: ${layout} ms; line shown in order: ${seq} ns, at random: ${rnd} ns"
awk -v s="$seq" -v r="$rnd" 'BEGIN { printf "ratio (random / sequential): %.1f\n", r / s }'
