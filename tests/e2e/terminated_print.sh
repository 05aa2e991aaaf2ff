#!/usr/bin/env bash
# A --print ended by SIGTERM or SIGHUP while its PDF is being made stops as a
# Ctrl+C stops it: no unfinished PDF is left beside the target, the target is
# as it was (or absent), and nothing is recorded. A signal that came only as
# the finished PDF went into place leaves that complete print, recorded.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/common.inc"

dir="$work/many"
mkdir -p "$dir"
for i in $(seq 200); do
    seq -f "int value%g = 1; /* a line that the print lays out */" 1 3000 >"$dir/f$i.c"
done
before=$(snapshot "$dir")

for case in "TERM old" "HUP none"; do
    read -r sig target <<<"$case"
    out="$work/$sig.pdf"
    rm -f "$out"
    [ "$target" = old ] && echo "the previous PDF" >"$out"
    set +e
    "$bin" --print "$dir" --output "$out" --yes </dev/null >"$work/stdout" 2>"$work/stderr" &
    pid=$!
    # The unfinished PDF exists from the first page until the whole is in place.
    while [ ! -e "$work/.$sig.pdf.part.pdf" ] && kill -0 "$pid" 2>/dev/null; do :; done
    kill -"$sig" "$pid" 2>/dev/null
    wait "$pid"
    rc=$?
    set -e
    left=$(cd "$work" && ls -A | grep '\.part' || true)
    check "$sig: no unfinished PDF left (${left})" test -z "$left"
    echo "$sig: status $rc"
    if [ "$rc" -eq 0 ]; then
        check "$sig after the PDF was done: all pages" test "$(pdf_pages "$out")" = 9600
        check "$sig after the PDF was done: recorded" test -e "$dir/marlinde.tta"
        continue
    fi
    check "$sig: status 1 (was $rc)" test "$rc" -eq 1
    check "$sig: said so" grep -q "cancelled; nothing was recorded" "$work/stderr"
    if [ "$target" = old ]; then
        check "$sig: the previous PDF is untouched" test "$(cat "$out")" = "the previous PDF"
    else
        check "$sig: no PDF" test ! -e "$out"
    fi
    check "$sig: nothing recorded, no source changed" test "$(snapshot "$dir")" = "$before"
done

# Killed outright, a print leaves its unfinished PDF; the next print to the
# same file removes it and puts one whole PDF in place.
out="$work/KILL.pdf"
set +e
"$bin" --print "$dir" --output "$out" --yes </dev/null >"$work/stdout" 2>"$work/stderr" &
pid=$!
while [ ! -e "$work/.KILL.pdf.part.pdf" ] && kill -0 "$pid" 2>/dev/null; do :; done
kill -KILL "$pid" 2>/dev/null
wait "$pid"
rc=$?
set -e
if [ "$rc" -eq 137 ] && [ -e "$work/.KILL.pdf.part.pdf" ]; then
    set +e
    "$bin" --print "$dir" --output "$out" --yes </dev/null >"$work/stdout" 2>"$work/stderr"
    rc=$?
    set -e
    check "KILL, then again: printed ($(cat "$work/stderr"))" test "$rc" -eq 0
    check "KILL, then again: all pages" test "$(pdf_pages "$out")" = 9600
    left=$(cd "$work" && ls -A | grep '\.part' || true)
    check "KILL, then again: no unfinished PDF left (${left})" test -z "$left"
else
    echo "note: the print ended before it could be killed (status $rc)"
fi
finish
