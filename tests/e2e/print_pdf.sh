#!/usr/bin/env bash
# Prints a file from the command line straight to PDF and reads it back:
# header, every line in order, footer, and the fonts of the house style.
set -eu
marlinde=$1
root=${MARLINDE_SOURCE_DIR:?}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export MARLINDE_INI="$work/MARLINDE.INI"
fail() {
    echo "FAIL: $*"
    exit 1
}

cp "$root/tests/fixtures/print/sample.c" "$work/Sample.C"
touch -d "2026-03-05 14:07" "$work/Sample.C"
"$marlinde" --print "$work/Sample.C" --output "$work/out.pdf" --yes 2>"$work/err.txt" ||
    fail "print failed: $(cat "$work/err.txt")"
[ "$(pdfinfo "$work/out.pdf" | awk '/^Pages:/ {print $2}')" = 1 ] || fail "not one page"
pdftotext -layout "$work/out.pdf" "$work/out.txt"
# Header: the file's display name and, as the first page's title, its directory.
title=$(printf '%s' "$work" | tr '[:lower:]' '[:upper:]')
grep -Eq "^ *C program +$title\$" "$work/out.txt" || fail "header: $(head -n 1 "$work/out.txt")"
grep -Eq "05 MAR 26 +14:07 +1 +SAMPLE\.C" "$work/out.txt" || fail "footer"
# Every line of the source, in order.
grep -v '^ *$' "$root/tests/fixtures/print/sample.c" | sed 's/^ *//' >"$work/want.txt"
tr -d '\f' <"$work/out.txt" | sed 's/^ *//; s/ *$//' | grep -v '^$' | sed '1d;$d' >"$work/got.txt"
diff "$work/want.txt" "$work/got.txt" >/dev/null || fail "text differs: $(diff "$work/want.txt" "$work/got.txt" | head)"
pdffonts "$work/out.pdf" | grep -q LiberationMono || fail "text font"
pdffonts "$work/out.pdf" | grep -q LiberationSans || fail "header font"

# A file that cannot be read is refused with a message and no output.
if "$marlinde" --print "$work/none.c" --output "$work/none.pdf" --yes 2>/dev/null; then
    fail "a missing file printed"
fi
[ ! -e "$work/none.pdf" ] || fail "output for a missing file"
echo OK
