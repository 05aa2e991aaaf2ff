#!/usr/bin/env bash
# Pages per second printing a large real source to PDF, beside enscript
# (PostScript, 80 columns, 63 lines, a header) and enscript | ps2pdf.
# Prints the ratios; above 1 means Marlinde is faster.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$root/scripts/deps.sh"
marlinde_install "${MARLINDE_BUILD_PACKAGES[@]}" libbenchmark-dev enscript ghostscript >&2
build="$root/build"
[ -f "$build/build.ninja" ] || cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >&2
cmake --build "$build" --target bench_print >&2

file=${MARLINDE_BENCH_FILE:-}
if [ -z "$file" ]; then
    file=$(ls -S /usr/include/c++/*/bits/stl_algo.h /usr/include/stdlib.h 2>/dev/null | head -n 1)
fi
[ -n "$file" ] || { echo "no source file to print" >&2; exit 1; }
export MARLINDE_BENCH_FILE="$file"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
runs=5

echo "file: $file ($(wc -l <"$file") lines)"
"$build/bench/bench_print" --benchmark_min_time=2 --benchmark_format=json >"$work/bench.json"
ours=$(python3 -c 'import json,sys; b=json.load(open(sys.argv[1]))["benchmarks"][0]; print(b["pages_per_second"], int(b["pages"]))' "$work/bench.json")
ours_rate=${ours% *}
ours_pages=${ours#* }

# enscript: Courier 10 points (80 columns fit), 63 lines per page, a header line.
enscript_args=(-q -L 63 -f Courier10 -F Helvetica-Bold9 --header='$n||Page $% of $=' -M A4)
enscript "${enscript_args[@]}" -o "$work/e.ps" "$file"
their_pages=$(grep -c '^%%Page:' "$work/e.ps")

seconds() { # seconds for $runs runs of the command
    local start end
    start=$(date +%s.%N)
    for _ in $(seq 1 "$runs"); do "$@"; done
    end=$(date +%s.%N)
    python3 -c "print(($end - $start) / $runs)"
}
ps_time=$(seconds enscript "${enscript_args[@]}" -o "$work/e.ps" "$file")
pdf_time=$(seconds bash -c 'enscript "$@" -o - "$0" | ps2pdf - "'"$work"'/e.pdf"' "$file" "${enscript_args[@]}")

python3 - "$ours_rate" "$ours_pages" "$their_pages" "$ps_time" "$pdf_time" <<'PY'
import sys
ours, our_pages, their_pages, ps, pdf = map(float, sys.argv[1:])
ps_rate, pdf_rate = their_pages / ps, their_pages / pdf
print(f"marlinde to PDF:       {ours:9.1f} pages/s ({int(our_pages)} pages)")
print(f"enscript to PostScript:{ps_rate:9.1f} pages/s ({int(their_pages)} pages)")
print(f"enscript | ps2pdf:     {pdf_rate:9.1f} pages/s")
print(f"ratio marlinde / enscript:          {ours / ps_rate:.2f}")
print(f"ratio marlinde / enscript | ps2pdf: {ours / pdf_rate:.2f}")
PY
