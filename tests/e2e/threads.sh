#!/usr/bin/env bash
# The batch commands give the same with one thread as with several: --status,
# --stats (but for the time), --show, the telltale bytes and the PDF
# text over a directory of many files (the samples many times over, plus a
# binary, an empty and a blank file), and over a tree of directories.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/common.inc"
export TZ=UTC LC_ALL=C

# The telltale with each block's time of writing (bytes 4-7) zeroed.
normalized() { # telltale file, copy
    cp "$1" "$2"
    local size at length
    size=$(stat -c %s "$2")
    at=0
    while [ "$at" -lt "$size" ]; do
        length=$(od -An -tu1 -j "$at" -N4 "$2" | awk '{ print $1 + 256 * ($2 + 256 * ($3 + 256 * $4)) }')
        [ "$length" -gt 0 ] || break
        printf '\0\0\0\0' | dd of="$2" bs=1 seek=$((at + 4)) conv=notrunc status=none
        at=$((at + length))
    done
}

# One run of everything with MARLINDE_THREADS=$1 into $work/out-$1, always
# over the same path (it is printed in the page headers).
snapshot_run() {
    local threads=$1 dest="$work/out-$1" dir="$work/many"
    rm -rf "$dir" "$dest" "$MARLINDE_INI"
    mkdir -p "$dir" "$dest"
    for i in $(seq 1 30); do
        for f in "$src"/samples/*; do cp "$f" "$dir/s$i-$(basename "$f")"; done
    done
    printf 'int x;\0\1\2 binary\n' >"$dir/binary.c"
    : >"$dir/empty.c"
    printf '\n\n\n' >"$dir/blank.c"
    touch -d '2020-01-02 03:04:05' "$dir"/*
    export MARLINDE_THREADS=$threads
    run --status "$dir"
    printf '%s\n%s\n' "$out" "$err" | sed "s|$work|WORK|g" >"$dest/status"
    run --stats "$dir"
    # The time is the run's own.
    printf '%s\n' "$out" | grep -v '^Pagination time' >"$dest/stats"
    run --print "$dir" --output "$work/p.pdf" --yes --precis
    printf '%s %s\n%s\n' "$rc" "$out" "$err" | sed "s|$work|WORK|g" >"$dest/print"
    pdftotext -layout "$work/p.pdf" "$dest/print.txt"
    normalized "$dir/marlinde.tta" "$dest/telltale"
    printf '/* one more line */\n' >>"$dir/s7-lines.c"
    touch -d '2020-02-03 04:05:06' "$dir/s7-lines.c"
    run --status "$dir"
    printf '%s\n%s\n' "$out" "$err" | sed "s|$work|WORK|g" >"$dest/status-edited"
    run --update "$dir" --yes
    normalized "$dir/marlinde.tta" "$dest/telltale-updated"
    run --show "$dir/s3-stack.cpp" --kinds
    printf '%s\n' "$out" >"$dest/show"
    unset MARLINDE_THREADS
}

# The same over a tree of directories (--recursive) and over directories
# named one by one, whose files the workers take ahead of their turn: a
# directory printed before, one whose telltale is damaged (its message comes
# in its place among the others), a binary file, many small directories.
tree_run() {
    local threads=$1 dest="$work/tree-$1" tree="$work/tree"
    rm -rf "$tree" "$dest" "$MARLINDE_INI"
    mkdir -p "$dest"
    local d i f
    for d in . a a/b a/b/c d e f g h i j k l; do
        mkdir -p "$tree/$d"
        i=0
        for f in "$src"/samples/*; do
            i=$((i + 1))
            case "$d" in a/b/c | g) ;; *) [ $((i % 2)) -eq 0 ] || continue ;; esac
            cp "$f" "$tree/$d/$(basename "$f")"
        done
    done
    printf 'int x;\0\1\2 binary\n' >"$tree/e/binary.c"
    : >"$tree/f/empty.c"
    touch -d '2020-01-02 03:04:05' $(find "$tree" -type f)
    export MARLINDE_THREADS=$threads
    run --print "$tree/d" --output "$work/d.pdf" --yes
    printf 'not a telltale file at all' >"$tree/h/marlinde.tta"
    run --status -r "$tree"
    printf '%s\n%s\n' "$out" "$err" | sed "s|$work|WORK|g" >"$dest/status"
    run --status --all -r "$tree"
    printf '%s\n%s\n' "$out" "$err" | sed "s|$work|WORK|g" >"$dest/status-all"
    # Both streams into one file: the damaged telltale's message in its place.
    "$bin" --status -r "$tree" </dev/null 2>&1 | sed "s|$work|WORK|g" >"$dest/status-merged" || true
    run --stats -r "$tree"
    printf '%s\n' "$out" | grep -v '^Pagination time' >"$dest/stats"
    run --status "$tree/l" "$tree/a/b/c" "$tree/d" "$tree/h" "$tree/a"
    printf '%s\n%s\n' "$out" "$err" | sed "s|$work|WORK|g" >"$dest/status-named"
    run --print -r "$tree" --output "$work/t.pdf" --yes --precis
    printf '%s %s\n%s\n' "$rc" "$out" "$err" | sed "s|$work|WORK|g" >"$dest/print"
    pdftotext -layout "$work/t.pdf" "$dest/print.txt"
    printf '/* one more line */\n' >>"$tree/a/b/lines.c"
    touch -d '2020-02-03 04:05:06' "$tree/a/b/lines.c"
    run --update -r "$tree" --yes
    printf '%s %s\n%s\n' "$rc" "$out" "$err" | sed "s|$work|WORK|g" >"$dest/update"
    for d in . a a/b a/b/c d e f g h i j k l; do
        if [ -f "$tree/$d/marlinde.tta" ]; then
            normalized "$tree/$d/marlinde.tta" "$dest/telltale-${d//\//_}"
        fi
    done
    unset MARLINDE_THREADS
}

snapshot_run 1
snapshot_run 8
tree_run 1
tree_run 8
check "the tree's status names every directory" \
    test "$(grep -c '^WORK/tree/.*  ' "$work/tree-1/status")" -ge 40
check "the tree printed pages" test -s "$work/tree-1/print.txt"
# What a directory's telltale message follows and precedes, both streams in one.
in_place() { # file
    local message
    message=$(grep -n '^marlinde: .*WORK/tree/h' "$1" | head -1 | cut -d: -f1)
    [ -n "$message" ] &&
        [ "$(grep -n '^WORK/tree/g/' "$1" | tail -1 | cut -d: -f1)" -lt "$message" ] &&
        [ "$(grep -n '^WORK/tree/i/' "$1" | head -1 | cut -d: -f1)" -gt "$message" ]
}
for threads in 1 8; do
    check "the telltale message comes in its place ($threads threads)" \
        in_place "$work/tree-$threads/status-merged"
done
for f in "$work"/tree-1/*; do
    f=${f##*/}
    check "the tree's $f is the same with 1 and 8 threads" cmp -s "$work/tree-1/$f" "$work/tree-8/$f"
done
check "each directory of the tree has its telltale" \
    test "$(ls "$work"/tree-1/telltale-* | wc -l)" -eq 13
check "one thread printed pages" test -s "$work/out-1/print.txt"
check "the stats show the area size" grep -q '^Pagination area size: [1-9][0-9]*K$' "$work/out-1/stats"
check "the status lists every file" test "$(grep -c '^WORK/many/' "$work/out-1/status")" -ge 210
for f in status stats print print.txt telltale status-edited telltale-updated show; do
    check "$f is the same with 1 and 8 threads" cmp -s "$work/out-1/$f" "$work/out-8/$f"
done
if [ "$failures" -ne 0 ]; then
    diff -r "$work/out-1" "$work/out-8" | head -20
    diff -r "$work/tree-1" "$work/tree-8" | head -20
fi

finish
