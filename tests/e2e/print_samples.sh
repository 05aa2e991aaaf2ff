#!/usr/bin/env bash
# Prints a copy of samples/ as a user would, three times over: everything,
# nothing, and only what changed.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/common.inc"

dir="$work/samples"
cp -r "$src/samples" "$dir"

run --status "$dir"
check "--status succeeds" test "$rc" -eq 0
pages=$(printf '%s\n' "$out" | announced_pages)
check "--status announces pages" test "$pages" -gt 0
check "--status lists every sample" test "$(printf '%s\n' "$out" | wc -l)" -eq "$(ls "$src/samples" | wc -l)"
check "--status changes nothing" test ! -e "$dir/marlinde.tta"

# Without --yes and with no terminal to ask, the confirmation stops the print.
run --print "$dir" --output "$work/refused.pdf"
check "unconfirmed print exits 1" test "$rc" -eq 1
check "unconfirmed print shows the question" grep -q "Print .* from .* files?" "$work/stderr"
check "unconfirmed print writes no PDF" test ! -e "$work/refused.pdf"
check "unconfirmed print records nothing" test ! -e "$dir/marlinde.tta"

run --print "$dir" --output "$work/a.pdf" --yes
check "first print succeeds ($err)" test "$rc" -eq 0
check "first print writes the PDF" test -s "$work/a.pdf"
check "first print prints every announced page" test "$(pdf_pages "$work/a.pdf")" = "$pages"
check "first print writes the telltale" test -s "$dir/marlinde.tta"
check "first telltale makes no autosave" test ! -e "$dir/autosave.tta"
pdftotext -layout "$work/a.pdf" "$work/a.txt"
check "PDF holds the C source" grep -q "count_stream" "$work/a.txt"
check "PDF holds the Pascal source" grep -q "SortItems" "$work/a.txt"
check "PDF footer names the file in upper case" grep -q "LINES.C" "$work/a.txt"
first_tta=$(sha256sum <"$dir/marlinde.tta")
# Nothing printed where a printer cannot print: every word at least 6 mm
# (17 pt) from each edge of its sheet.
pdftotext -bbox "$work/a.pdf" "$work/a.html"
near_edge=$(awk -v m=17.0 '
    function attr(name) { match($0, name "=\"[-0-9.]+\""); return substr($0, RSTART + length(name) + 2, RLENGTH - length(name) - 3) + 0 }
    /<page / { w = attr("width"); h = attr("height") }
    /<word / { if (attr("xMin") < m || attr("yMin") < m || attr("xMax") > w - m || attr("yMax") > h - m) c++ }
    END { print c + 0 }' "$work/a.html")
check "no text within 6 mm of an edge ($near_edge words)" test "$near_edge" -eq 0
check "the bounding boxes were read" grep -q '<word ' "$work/a.html"

run --status "$dir"
check "after printing every file has nothing to print" \
    test "$(printf '%s\n' "$out" | grep -c 'nothing-to-print')" -eq "$(ls "$src/samples" | wc -l)"

run --print "$dir" --output "$work/b.pdf" --yes
check "second print succeeds" test "$rc" -eq 0
check "second print writes no PDF" test ! -e "$work/b.pdf"
check "second print rewrites the telltale (autosave made)" test -s "$dir/autosave.tta"
check "second print keeps every record" test "$(sha256sum <"$dir/marlinde.tta")" = "$first_tta"
check "autosave holds the first print's telltale" test "$(sha256sum <"$dir/autosave.tta")" = "$first_tta"

# One changed line gives exactly one page, the one that holds it.
sed -i 's/inword = 0;$/inword = 0; \/* reset at white space *\//' "$dir/lines.c"
grep -q "reset at white space" "$dir/lines.c"
touch -d '+1 minute' "$dir/lines.c"
run --status "$dir/lines.c"
check "status of the edited file shows one page ($out)" test "$(printf '%s\n' "$out" | announced_pages)" -eq 1
run --print "$dir" --output "$work/c.pdf" --yes
check "third print succeeds" test "$rc" -eq 0
check "third print prints one page" test "$(pdf_pages "$work/c.pdf")" = 1
pdftotext -layout "$work/c.pdf" "$work/c.txt"
check "the page holds the changed line" grep -q "reset at white space" "$work/c.txt"

# A hard break added by hand inside a topic of a file with a table of
# contents reprints that topic's pages from the break on, nothing else.
before=$(grep -n '^static std::optional<double> Evaluate' "$dir/stack.cpp" | cut -d: -f1)
sed -i "${before}i //*/" "$dir/stack.cpp"
touch -d '+2 minutes' "$dir/stack.cpp"
run --status "$dir/stack.cpp"
line=$out
selection=$(printf '%s\n' "$line" | sed -n 's/.*changed-pages *\(.*\) ([0-9]*)$/\1/p')
check "status shows the topic's pages ($line)" test -n "$selection"
# Every page to print is page 2 (the Calculator topic) or a decimal page of it.
for p in $(printf '%s\n' "$selection" | tr ' -' '\n\n'); do
    case $p in
    2 | 2.*) ;;
    *) fail "page $p outside the topic was selected ($line)" ;;
    esac
done
count=$(printf '%s\n' "$line" | announced_pages)
run --print "$dir/stack.cpp" --output "$work/d.pdf" --yes
check "break print succeeds" test "$rc" -eq 0
check "break print prints the announced pages" test "$(pdf_pages "$work/d.pdf")" = "$count"
pdftotext -layout "$work/d.pdf" "$work/d.txt"
check "break print holds the topic's text" grep -q "Evaluate" "$work/d.txt"
check "break print leaves other topics out" sh -c "! grep -q 'class Stack' '$work/d.txt'"

# A stale display (an ssh session without forwarding) does not matter: batch
# commands never open one.
set +e
DISPLAY=:987 "$bin" --print "$dir" --output "$work/e.pdf" --yes </dev/null >/dev/null 2>"$work/stderr"
rc=$?
set -e
check "a stale DISPLAY does not stop a batch print ($(cat "$work/stderr"))" test "$rc" -eq 0

finish
