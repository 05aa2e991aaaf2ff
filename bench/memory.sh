#!/usr/bin/env bash
# Prints the heap the schedule holds per line (the allocator's own count) for
# 4,000 small C files of 350 lines and for one file of 50,000 lines. Below
# that of a small file lie two 1,024-byte pool blocks (its 1,400 bytes of
# records need two) and its ZSourceFile: about 2.8 KB, 8 bytes per line.
# Usage: bench/memory.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bin="${1:-$root/build}/bench/bench_memory"
"$bin" --benchmark_format=json 2>/dev/null | awk '
    /"name":/ { gsub(/[",]/, "", $2); split($2, part, "/"); name = part[1] }
    /"bytes_per_line":/ { gsub(/,/, "", $2); bpl[name] = $2 }
    /"lines":/ { gsub(/,/, "", $2); lines[name] = $2 }
    END {
        printf "4,000 small files (%d lines): %.1f bytes per line\n", lines["BM_SmallFiles"], bpl["BM_SmallFiles"]
        printf "one file (%d lines): %.1f bytes per line\n", lines["BM_LargeFile"], bpl["BM_LargeFile"]
    }'
