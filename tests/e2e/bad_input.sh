#!/usr/bin/env bash
# Bad input from the shell: every case gets its message and a non-zero status
# where the action failed, and no file changes unless an action completed.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/common.inc"

dir="$work/bad"
mkdir -p "$dir"
printf 'int main(void) { return 0; }\n' >"$dir/good.c"
: >"$dir/empty.txt"
printf 'ELF\0\1\2binary\0data\n' >"$dir/data.bas"
awk 'BEGIN { for (i = 1; i <= 70000; i++) print "line " i }' >"$dir/huge.txt"

expect_failure() { # description, expected text on stderr, arguments...
    local what=$1 text=$2
    shift 2
    local before
    before=$(snapshot "$dir")
    run "$@"
    check "$what: non-zero status" test "$rc" -ne 0
    check "$what: message ($err)" grep -q -- "$text" "$work/stderr"
    check "$what: no file changed" test "$(snapshot "$dir")" = "$before"
    check "$what: no PDF" test ! -e "$work/out.pdf"
}

expect_failure "missing path" "cannot be opened" --print "$dir/no-such-file.c" --output "$work/out.pdf" --yes
expect_failure "missing directory" "cannot be opened" --status "$work/no-such-dir"
expect_failure "empty file" "is empty" --print "$dir/empty.txt" --output "$work/out.pdf" --yes
expect_failure "binary file" "binary data" --print "$dir/data.bas" --output "$work/out.pdf" --yes
expect_failure "70,000 lines" "more than 64,000 display lines at this line width" --print "$dir/huge.txt" --output "$work/out.pdf" --yes
run --status "$dir/empty.txt" "$dir/good.c"
check "status of an empty file: its state and message" \
    grep -q "empty.txt  never-printed  File empty.txt is empty.$" "$work/stdout"
check "status goes on after it" grep -q "good.c  changed-pages  1 (1)$" "$work/stdout"
check "status with a file that cannot be paginated: status 1" test "$rc" -eq 1
mkfifo "$dir/pipe.c"
expect_failure "a pipe named" "File $dir/pipe.c cannot be opened - Invalid File" --status "$dir/pipe.c"
expect_failure "a device named" "File /dev/zero cannot be opened - Invalid File" --print /dev/zero --output "$work/out.pdf" --yes
rm "$dir/pipe.c"
# The PDF never takes the place of what the run prints from or records in.
expect_failure "PDF over the source printed" "would replace $dir/good.c" --print "$dir/good.c" --output "$dir/good.c" --yes
expect_failure "PDF over the telltale file" "would replace $dir/marlinde.tta" --print "$dir" --all --output "$dir/marlinde.tta" --yes
expect_failure "no command" "unknown option" --frobnicate
check "wrong usage exits 2" test "$rc" -eq 2
check "wrong usage: the error and the synopsis, not the whole help" \
    test "$(wc -l <"$work/stderr")" -lt 20 -a -n "$(grep -- '--help' "$work/stderr")"
run --print
check "a command without a path exits 2" test "$rc" -eq 2
run --help
check "--help exits 0" test "$rc" -eq 0
check "--help explains --print" grep -q -- "--print PATH" "$work/stdout"

# The good file of a directory is still printed; the bad ones are skipped with
# their messages and the run reports the skip in its status.
run --print "$dir" --all --output "$work/all.pdf" --yes
check "directory with bad files: status 1" test "$rc" -eq 1
check "directory with bad files: good file printed" test "$(pdf_pages "$work/all.pdf")" -ge 1
check "directory with bad files: empty file named" grep -q "empty.txt is empty" "$work/stderr"
check "directory with bad files: telltale written" test -s "$dir/marlinde.tta"
rm -f "$work/all.pdf" "$dir/marlinde.tta"

# A binary file with --precis is printed as a precis.
run --print "$dir/data.bas" --precis --output "$work/precis.pdf" --yes
check "--precis prints the binary file ($err)" test "$rc" -eq 0 -a -s "$work/precis.pdf"
rm -f "$work/precis.pdf" "$dir/marlinde.tta" "$dir/autosave.tta"

# Odd names print like any other, and the listing keeps one line per file.
odd="$work/odd"
mkdir -p "$odd"
printf 'int a;\n' >"$odd/my file (1).c"
printf 'int b;\n' >"$odd/$(printf 'two\nlines.c')"
run --status "$odd"
check "odd names: one status line per file ($out)" test "$(printf '%s\n' "$out" | wc -l)" -eq 2
run --print "$odd" --output "$work/odd.pdf" --yes
check "odd names: both printed" test "$(pdf_pages "$work/odd.pdf")" -eq 2

# A directory without permission. Root reads everything, so the case runs as
# an unprivileged user when the tests run as root.
locked="$work/locked"
mkdir -p "$locked"
cp "$dir/good.c" "$locked/"
chmod 000 "$locked"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
    if command -v setpriv >/dev/null && setpriv --reuid=65534 --regid=65534 --clear-groups true 2>/dev/null; then
        as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
        chmod 777 "$work" "$HOME"
        chmod o+rx "$(dirname "$work")" 2>/dev/null || true
    else
        as_user=(skip)
    fi
fi
if [ "${as_user[0]:-}" = skip ]; then
    echo "note: no way to drop root here; the unreadable directory case is skipped"
elif "${as_user[@]}" test -x "$bin"; then
    set +e
    "${as_user[@]}" "$bin" --print "$locked" --output "$work/out.pdf" --yes </dev/null >"$work/stdout" 2>"$work/stderr"
    rc=$?
    set -e
    check "unreadable directory: non-zero status" test "$rc" -ne 0
    check "unreadable directory: message" grep -q "cannot be opened" "$work/stderr"
    check "unreadable directory: no PDF" test ! -e "$work/out.pdf"
else
    echo "note: the program is not reachable for an unprivileged user; unreadable directory case skipped"
fi
chmod 755 "$locked"

# A damaged telltale file: its damage is reported and it is left as it is by
# a command that records nothing; a completed print replaces it by a sound file.
printf '\7\0\0\0garbage that is no telltale file' >"$dir/marlinde.tta"
before=$(snapshot "$dir")
run --status "$dir/good.c"
check "damaged telltale: status still lists the file" grep -q "good.c" "$work/stdout"
check "damaged telltale: damage reported" test -n "$err"
check "damaged telltale: nothing changed by --status" test "$(snapshot "$dir")" = "$before"
run --print "$dir/good.c" --output "$work/fixed.pdf" --yes
check "damaged telltale: print completes" test -s "$work/fixed.pdf"
run --status "$dir/good.c"
check "damaged telltale: rewritten sound, nothing left to print" grep -q "nothing-to-print" "$work/stdout"
check "damaged telltale: no damage reported after the rewrite" test -z "$err"

finish
