#!/usr/bin/env bash
# Prints the heap the schedule holds per line (the allocator's own count) for
# 4,000 small C files of 350 lines, 2,000 files of 20 to 1,000 lines and one
# file of 50,000 lines. A file of 350 lines holds one full record block, a
# piece sized to the rest of its records and its page breaks, one chunk of
# its pages, its ZSourceFile and its schedule entry: about 2.65 KB.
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
        printf "2,000 files of mixed lengths (%d lines): %.1f bytes per line\n", lines["BM_MixedFiles"], bpl["BM_MixedFiles"]
        printf "one file (%d lines): %.1f bytes per line\n", lines["BM_LargeFile"], bpl["BM_LargeFile"]
    }'
