#!/usr/bin/env bash
# A run killed in the middle of writing the profile leaves its temporary file
# behind; the next write in that directory removes it, so repeated kills
# never pile them up.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/common.inc"
if ! command -v strace >/dev/null || ! strace -o /dev/null true 2>/dev/null; then
    echo "skipped: strace cannot trace here"
    exit 77
fi
mkdir -p "$work/src"
printf 'int a;\n' >"$work/src/a.c"
leftovers() { find "$work" -maxdepth 1 -name 'MARLINDE.INI.tmp*' | wc -l; }

# Killed at the rename that would put each new profile in place: the first
# start's profile write, five times over.
for i in 1 2 3 4 5; do
    strace -o /dev/null -f -e trace=rename -e inject=rename:signal=KILL \
        "$bin" --status "$work/src" </dev/null >/dev/null 2>&1 || true
    check "kill $i: the profile was not put in place" test ! -e "$MARLINDE_INI"
    check "kill $i: one temporary left, not $(leftovers)" test "$(leftovers)" -eq 1
done
run --status "$work/src"
check "a run that completes ($err)" test "$rc" -eq 0
check "writes the profile" test -s "$MARLINDE_INI"
check "and leaves no temporary ($(leftovers))" test "$(leftovers)" -eq 0
finish
