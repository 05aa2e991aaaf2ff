#!/usr/bin/env bash
# Prints the memory one update takes over a huge telltale file (8,000 records
# of 4,000 pages, about 250 MB) as a multiple of the file's size, and how
# often the update read the file. Reading the file once per operation and
# writing the new one block by block keeps it near 1 (the records held once),
# where loading, reading again to merge and building the new file whole held
# up to four copies of it.
# Usage: bench/telltale_memory.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bin="${1:-$root/build}/bench/bench_telltale_memory"
"$bin" --benchmark_format=json 2>/dev/null | awk '
    /"telltale_mb":/ { gsub(/,/, "", $2); mb = $2 }
    /"peak_over_size":/ { gsub(/,/, "", $2); ratio = $2 }
    /"reads":/ { gsub(/,/, "", $2); reads = $2 }
    END { printf "telltale file of %.0f MB: a print update peaks at %.2f times its size, reading it %d time(s)\n", mb, ratio, reads }'
