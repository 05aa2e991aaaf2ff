#!/usr/bin/env bash
# Pages per second printing the system's C headers (/usr/include/*.h) to one
# PDF with our fonts embedded, beside enscript to PostScript (80 columns, 63
# lines, a header; no fonts embedded) and enscript | ps2pdf over the same files.
# Prints the rates and the ratios; above 1 means Marlinde is faster.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$root/scripts/deps.sh"
marlinde_install "${MARLINDE_BUILD_PACKAGES[@]}" libbenchmark-dev enscript ghostscript >&2
build="$root/build"
[ -f "$build/build.ninja" ] || cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >&2
cmake --build "$build" --target bench_print >&2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ls /usr/include/*.h >"$work/files"
export MARLINDE_BENCH_FILES="$work/files"
mapfile -t files <"$work/files"
runs=3

echo "files: ${#files[@]} headers of /usr/include"
"$build/bench/bench_print" --benchmark_min_time=2 --benchmark_format=json >"$work/bench.json"
ours=$(python3 -c 'import json,sys; b=json.load(open(sys.argv[1]))["benchmarks"][0]; print(b["pages_per_second"], int(b["pages"]), b["layout_thread_ms"], b["cpu_time"])' "$work/bench.json")
read -r ours_rate ours_pages layout_ms cpu_ms <<<"$ours"

# enscript: Courier 10 points (80 columns fit), 63 lines per page, a header line.
enscript_args=(-q -L 63 -f Courier10 -F Helvetica-Bold9 --header='$n||Page $% of $=' -M A4)
enscript "${enscript_args[@]}" -o "$work/e.ps" "${files[@]}"
their_pages=$(grep -c '^%%Page:' "$work/e.ps")

seconds() { # seconds for one run of the command, the mean of $runs
    local start end
    start=$(date +%s.%N)
    for _ in $(seq 1 "$runs"); do "$@"; done
    end=$(date +%s.%N)
    python3 -c "print(($end - $start) / $runs)"
}
ps_time=$(seconds enscript "${enscript_args[@]}" -o "$work/e.ps" "${files[@]}")
pdf_time=$(seconds bash -c 'enscript "$@" -o - | ps2pdf - "'"$work"'/e.pdf"' x "${enscript_args[@]}" "${files[@]}")

python3 - "$ours_rate" "$ours_pages" "$their_pages" "$ps_time" "$pdf_time" "$layout_ms" "$cpu_ms" <<'PY'
import sys
ours, our_pages, their_pages, ps, pdf, layout, cpu = map(float, sys.argv[1:])
ps_rate, pdf_rate = their_pages / ps, their_pages / pdf
print(f"marlinde to PDF:        {ours:9.1f} pages/s ({int(our_pages)} pages, fonts embedded)")
print(f"  CPU per run: {cpu:.1f} ms in all, {layout:.1f} ms of it the layout thread"
      f" (alone it allows {our_pages / layout * 1000:.0f} pages/s)")
print(f"enscript to PostScript: {ps_rate:9.1f} pages/s ({int(their_pages)} pages)")
print(f"enscript | ps2pdf:      {pdf_rate:9.1f} pages/s")
print(f"ratio marlinde / enscript:          {ours / ps_rate:.2f}  (goal: at least 1)")
print(f"ratio marlinde / enscript | ps2pdf: {ours / pdf_rate:.2f}  (goal: at least 4)")
print(f"goal of 2000 pages/s: {'met' if ours >= 2000 else 'not met'}")
PY
