#!/usr/bin/env bash
# Several Marlinde runs in one directory: readers never refuse each other, a
# writer holding the directory for a moment is waited for, concurrent updates
# keep every record, and a telltale reload that fails records nothing rather
# than erase the history of the files not printed.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/common.inc"
command -v flock >/dev/null || {
    echo "skipped: flock is not installed (util-linux)"
    exit 77
}

dir="$work/d"
mkdir -p "$dir"
for n in 1 2 3 4 5 6 7 8; do
    printf 'int f%d(void) { return %d; }\n' "$n" "$n" >"$dir/f$n.c"
done
run --update "$dir" --yes
check "first update ($err)" test "$rc" -eq 0

# Another reader holding the directory does not hold a reader up at all; a
# writer holding it for a second is waited for.
flock -s "$dir" sleep 2 &
reader=$!
sleep 0.3
run --status "$dir/f1.c"
check "a reader beside another reader ($err)" test "$rc" -eq 0
kill "$reader" 2>/dev/null || true
wait "$reader" 2>/dev/null || true
flock -x "$dir" sleep 1 &
writer=$!
sleep 0.3
run --show "$dir/f1.c"
check "a read waits for a writer's moment ($err)" test "$rc" -eq 0
check "and shows the file" grep -q 'return 1' "$work/stdout"
wait "$writer" 2>/dev/null || true

# Eight updates of different files at the same moment, twenty times over:
# every one is recorded, none refused.
base=$(date +%s)
refused=0
for round in $(seq 1 20); do
    pids=()
    for n in 1 2 3 4 5 6 7 8; do
        printf '/* round %d */\n' "$round" >>"$dir/f$n.c"
        touch -d "@$((base + round))" "$dir/f$n.c"
    done
    for n in 1 2 3 4 5 6 7 8; do
        "$bin" --update "$dir/f$n.c" --yes </dev/null >"$work/u$n.out" 2>"$work/u$n.err" &
        pids+=($!)
    done
    for n in 1 2 3 4 5 6 7 8; do
        if ! wait "${pids[$((n - 1))]}"; then
            refused=$((refused + 1))
            echo "round $round, f$n.c: $(cat "$work/u$n.err")"
        fi
    done
    run --status "$dir"
    recorded=$(grep -c 'nothing-to-print' "$work/stdout" || true)
    check "round $round: 8 of 8 recorded ($out)" test "$recorded" -eq 8
done
check "no update refused ($refused)" test "$refused" -eq 0

# A telltale reload that fails just before recording (here: too many open
# files, on the second open of marlinde.tta) records nothing and leaves the
# records of the other files as they were. The reload reads the file only
# when it is not known to be the one loaded: the first load's look at its
# stamp (the second stat of marlinde.tta, under the lock) fails first.
if command -v strace >/dev/null && strace -o /dev/null true 2>/dev/null; then
    printf '/* changed */\n' >>"$dir/f1.c"
    touch -d "@$((base + 100))" "$dir/f1.c"
    before=$(sha256sum <"$dir/marlinde.tta")
    set +e
    strace -o /dev/null -f -P "$dir/marlinde.tta" -e trace=openat,newfstatat \
        -e inject=newfstatat:error=EIO:when=2 -e inject=openat:error=EMFILE:when=2 \
        "$bin" --update "$dir" --yes </dev/null >"$work/stdout" 2>"$work/stderr"
    rc=$?
    set -e
    err=$(cat "$work/stderr")
    check "a failed reload: exit status 1 ($err)" test "$rc" -eq 1
    check "a failed reload: says why ($err)" grep -q 'Too Many Open Files' "$work/stderr"
    check "a failed reload: the telltale file is untouched" \
        test "$(sha256sum <"$dir/marlinde.tta")" = "$before"
    run --status "$dir"
    check "a failed reload: the other files are still up to date ($out)" \
        test "$(grep -c 'nothing-to-print' "$work/stdout")" -eq 7
    check "a failed reload: the changed file is still due ($out)" \
        grep -q 'f1.c  changed-pages' "$work/stdout"
else
    echo "note: strace cannot trace here; the failed-reload case is not run"
fi
finish
