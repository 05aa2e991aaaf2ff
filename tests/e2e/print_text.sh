#!/usr/bin/env bash
# The printed text of samples/ and of the system's C headers, page by page, as
# pdftotext -layout reads it, against the text kept in tests/fixtures/print_text:
# a change of print device or layout must not move a character. The samples'
# text is kept whole and compared exactly; of the headers (not ours to copy)
# only each page's checksum of its lines without their blanks (a PDF's glyph
# widths are rounded to 1/1000 em, which can move pdftotext's guess of the
# blanks between words by one on a long line), and only headers with the
# same content as when the fixture was made. MARLINDE_WRITE_FIXTURES=1 writes the fixtures instead.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/common.inc"
command -v pdffonts >/dev/null || { echo "skipped: no pdffonts"; exit 77; }
fixtures="$src/tests/fixtures/print_text"
write=${MARLINDE_WRITE_FIXTURES:-0}
export TZ=UTC

# The text of a PDF, the directory $2 in the first pages' titles written DIR.
pdf_text() {
    local title
    title=$(printf '%s' "$2" | tr '[:lower:]' '[:upper:]')
    pdftotext -layout "$1" - | sed "s| *${title}\$| DIR|"
}
# The faces of a PDF without a subset's tag, one a line, sorted.
faces() { pdffonts "$1" | awk 'NR > 2 {print $1}' | sed -E 's/^[A-Z]{6}\+//' | sort -u; }
# Prints $2 (a directory or one file in $1) to the PDF $3, files dated alike.
print_to() {
    touch -d "2026-01-02 03:04" "$2"
    run --print "$2" --all --yes --output "$3"
    [ "$rc" -eq 0 ] || fail "printing $2: $err"
}

# The first pages' titles name the directory; in a proportional face the
# width of its letters moves pdftotext's columns, so the directory's name
# is the same in every run but for digits (all of one width).
while :; do
    base=$(printf '%s/marlinde-text-%010d' "${TMPDIR:-/tmp}" "$((RANDOM * 32768 + RANDOM))")
    mkdir "$base" 2>/dev/null && break
done
trap 'rm -rf "$work" "$base"' EXIT
mkdir "$base/samples" "$base/headers"
cp -r "$src/samples/." "$base/samples/"
find "$base/samples" -type f -exec touch -d "2026-01-02 03:04" {} +
print_to "$base/samples" "$base/samples" "$work/samples.pdf"
pdf_text "$work/samples.pdf" "$base/samples" >"$work/samples.txt"
faces "$work/samples.pdf" >"$work/faces"

# Each header printed on its own, its pages' checksums listed as
#   <header's checksum> <name> <page> <page text's checksum>
header_sums() { # name
    local name=$1 sum pages p
    sum=$(sha256sum <"/usr/include/$name" | cut -d' ' -f1)
    cp "/usr/include/$name" "$base/headers/$name"
    print_to "$base/headers" "$base/headers/$name" "$work/$name.pdf"
    rm -rf "$work/pages" && mkdir "$work/pages"
    pdf_text "$work/$name.pdf" "$base/headers" |
        awk -v dir="$work/pages" 'BEGIN {RS = "\f"} {f = dir "/" NR; printf "%s", $0 >f; close(f)}'
    pages=$(pdf_pages "$work/$name.pdf")
    [ -f "$work/pages/$pages" ] || fail "$name: the text has not $pages pages"
    for ((p = 1; p <= pages; p++)); do
        echo "$sum $name $p $(tr -d ' ' <"$work/pages/$p" | sha256sum | cut -d' ' -f1)"
    done
    faces "$work/$name.pdf" >"$work/$name.faces"
}

if [ "$write" = 1 ]; then
    mkdir -p "$fixtures"
    cp "$work/samples.txt" "$fixtures/samples.txt"
    cp "$work/faces" "$fixtures/faces"
    for h in /usr/include/*.h; do header_sums "$(basename "$h")"; done >"$fixtures/headers.sums"
    echo "fixtures written to $fixtures"
    exit 0
fi

diff -u "$fixtures/samples.txt" "$work/samples.txt" >"$work/samples.diff" ||
    fail "the samples' text differs: $(head -n 40 "$work/samples.diff")"
diff -u "$fixtures/faces" "$work/faces" || fail "the samples' faces differ"
check "the samples' fonts are embedded" sh -c "pdffonts '$work/samples.pdf' | awk 'NR > 2 && \$(NF - 4) != \"yes\" {exit 1}'"

compared=0
for name in $(cut -d' ' -f2 "$fixtures/headers.sums" | uniq); do
    [ -f "/usr/include/$name" ] || continue
    want=$(grep " $name " "$fixtures/headers.sums")
    [ "$(sha256sum <"/usr/include/$name" | cut -d' ' -f1)" = "${want%% *}" ] || continue
    got=$(header_sums "$name")
    compared=$((compared + 1))
    if [ "$got" != "$want" ]; then
        fail "$name: pages differ: $(diff <(printf '%s\n' "$want") <(printf '%s\n' "$got") | head -n 6)"
    fi
    # A header may use fewer of the faces (no comment in it), no other.
    [ -z "$(comm -13 "$fixtures/faces" "$work/$name.faces")" ] ||
        fail "$name: faces $(tr '\n' ' ' <"$work/$name.faces")"
done
echo "compared the pages of $compared headers"
finish
