#!/usr/bin/env bash
# Ctrl+C at the print confirmation on a terminal stops the run: nothing is
# printed or recorded, and the status is 1.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/common.inc"
if ! command -v script >/dev/null; then
    echo "skipped: script(1) is not installed"
    exit 77
fi

dir="$work/cc"
cp -r "$src/samples" "$dir"
before=$(snapshot "$dir")
mkfifo "$work/in"
sleep 60 >"$work/in" & # keeps the terminal's input open, unanswered
holder=$!
set +e
script -qec "exec '$bin' --print '$dir' --output '$work/cc.pdf'" /dev/null \
    <"$work/in" >"$work/tty" 2>&1 &
session=$!
set -e
asked=
for _ in $(seq 100); do
    if grep -q 'ancel?' "$work/tty" 2>/dev/null; then asked=1; break; fi
    sleep 0.1
done
check "the question is asked on the terminal ($(cat "$work/tty" 2>&1))" test -n "$asked"
child=$(ps -o pid= --ppid "$session" | head -n 1 | tr -d ' ')
check "marlinde runs under script" test -n "$child"
[ -n "$child" ] && kill -INT "$child"
rc=0
for _ in $(seq 100); do
    kill -0 "$session" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$session" 2>/dev/null; then
    fail "Ctrl+C at the question did not end the run"
    kill "$session" 2>/dev/null || true
fi
wait "$session" || rc=$?
kill "$holder" 2>/dev/null || true
check "interrupted run: status 1 (was $rc)" test "$rc" -eq 1
check "interrupted run: no PDF" test ! -e "$work/cc.pdf"
check "interrupted run: no file changed" test "$(snapshot "$dir")" = "$before"
finish
