#!/usr/bin/env bash
# Prints how many times faster a record is built from the cached profile than
# from a profile parsed for every record. Usage: bench/profile.sh BUILD_DIR
set -euo pipefail
bin="${1:-build}/bench/bench_profile"
out=$("$bin" --benchmark_format=csv 2>/dev/null)
cached=$(echo "$out" | awk -F, '/BM_RecordFromCachedProfile/ {print $4}')
fresh=$(echo "$out" | awk -F, '/BM_RecordFromFreshProfile/ {print $4}')
echo "record from cached profile: ${cached} ns, parsed each time: ${fresh} ns"
awk -v c="$cached" -v f="$fresh" 'BEGIN { printf "ratio (parsed / cached): %.1f\n", f / c }'
