#!/usr/bin/env bash
# A PDF that could not be written completely is no print: a full disk, a
# failing write, fsync or rename end the run with the system error's message
# naming the PDF, exit status 1, no new PDF (an earlier one of that name as it
# was, no partial file) and nothing recorded, so the pages print again.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/common.inc"

dir="$work/src"
mkdir -p "$dir"
# Some fifty pages: far more PDF than 64 KiB hold (written in several pieces).
for i in $(seq 1 3000); do
    echo "int value$i = $i; /* line $i of a long source */"
done >"$dir/long.c"
run --status "$dir/long.c" # the profile exists before any run below
ran=0

# Checks one failed print to $pdf: its message, the earlier file, no leftover.
failed_print() { # what, message text, earlier content or "" for none
    local what=$1 reason=$2 earlier=$3 pdf_dir
    pdf_dir=$(dirname "$pdf")
    check "$what: exit status 1 ($err)" test "$rc" -eq 1
    check "$what: says '$reason' for the PDF ($err)" \
        grep -qF "File $pdf cannot be opened - $reason" "$work/stderr"
    check "$what: not reported as printed" test -z "$(grep -F 'Printed' "$work/stdout")"
    if [ -n "$earlier" ]; then
        check "$what: the earlier PDF is untouched" test "$(cat "$pdf")" = "$earlier"
    else
        check "$what: no PDF" test ! -e "$pdf"
    fi
    check "$what: no partial file ($(ls -A "$pdf_dir"))" \
        test -z "$(ls -A "$pdf_dir" | grep -v "^$(basename "$pdf")\$")"
    check "$what: nothing recorded" test ! -e "$dir/marlinde.tta"
    run --status "$dir/long.c"
    check "$what: every page is still due ($out)" test "$(printf '%s\n' "$out" | announced_pages)" -ge 40
}

# A real full disk: a 64 KiB tmpfs, mounted in a private mount namespace.
if unshare -rm true 2>/dev/null; then
    ran=1
    mkdir -p "$work/full"
    pdf="$work/full/out.pdf"
    set +e
    unshare -rm sh -c 'mount -t tmpfs -o size=64k tmpfs "$1" && echo earlier >"$1/out.pdf" &&
        "$2" --print "$3" --output "$1/out.pdf" --yes </dev/null >"$4/stdout" 2>"$4/stderr";
        rc=$?; cat "$1/out.pdf" >"$4/kept"; ls -A "$1" >"$4/listing"; exit $rc' \
        sh "$work/full" "$bin" "$dir/long.c" "$work"
    rc=$?
    set -e
    err=$(cat "$work/stderr")
    check "full disk: exit status 1 ($err)" test "$rc" -eq 1
    check "full disk: says Disk Full for the PDF ($err)" \
        grep -qF "File $pdf cannot be opened - Disk Full" "$work/stderr"
    check "full disk: the earlier PDF is untouched" test "$(cat "$work/kept")" = earlier
    check "full disk: no partial file ($(cat "$work/listing"))" test "$(cat "$work/listing")" = out.pdf
    check "full disk: nothing recorded" test ! -e "$dir/marlinde.tta"
else
    echo "note: no private mount namespace here; the full-disk case is not run"
fi

# Failing system calls on the PDF's own file, made to fail by strace.
if command -v strace >/dev/null && strace -o /dev/null true 2>/dev/null; then
    ran=1
    mkdir -p "$work/out"
    pdf="$work/out/out.pdf"
    part="$work/out/.out.pdf.part.pdf"
    inject() { # system call, errno name, the call's number to fail at ("" every one), arguments
        local call=$1 error=$2 when=$3
        shift 3
        set +e
        strace -o /dev/null -f -P "$part" -e trace="$call" \
            -e inject="$call:error=$error${when:+:when=$when}" \
            "$bin" "$@" </dev/null >"$work/stdout" 2>"$work/stderr"
        rc=$?
        set -e
        err=$(cat "$work/stderr")
    }
    inject write ENOSPC 2 --print "$dir/long.c" --output "$pdf" --yes
    failed_print "a write fails (ENOSPC)" "Disk Full" ""
    inject write EIO 4 --print "$dir/long.c" --output "$pdf" --yes
    failed_print "a write fails (EIO)" "Hard I/O Error" ""
    echo earlier >"$pdf"
    inject fsync EIO "" --print "$dir/long.c" --output "$pdf" --yes
    failed_print "fsync fails" "Hard I/O Error" earlier
    inject rename EIO "" --print "$dir/long.c" --output "$pdf" --yes
    failed_print "rename fails" "Hard I/O Error" earlier
    check "a failed rename is not an EndPage error" test -z "$(grep -F EndPage "$work/stderr")"

    # And with nothing failing, the same print replaces the earlier PDF.
    run --print "$dir/long.c" --output "$pdf" --yes
    check "the print then succeeds ($err)" test "$rc" -eq 0
    check "the PDF holds every page" test "$(pdf_pages "$pdf")" -ge 40
    check "the print is recorded" test -s "$dir/marlinde.tta"
else
    echo "note: strace cannot trace here; the failing-call cases are not run"
fi

[ "$ran" -eq 1 ] || {
    echo "skipped: neither a private tmpfs nor strace is available"
    exit 77
}
finish
