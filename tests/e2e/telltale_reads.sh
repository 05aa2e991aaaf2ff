#!/usr/bin/env bash
# A print or update reads the directory's telltale file once: the load
# before recording finds the file unchanged by its stamp, and the write
# merges with the records already held instead of reading the file again.
# When another program has replaced the file meanwhile, the write reads it.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/common.inc"

if ! command -v strace >/dev/null || ! strace -o /dev/null true 2>/dev/null; then
    echo "skipped: strace cannot trace here"
    exit 77
fi
dir="$work/src"
mkdir -p "$dir"
for f in one two three; do
    for i in $(seq 1 200); do echo "int ${f}_$i = $i;"; done >"$dir/$f.c"
done
run --update "$dir" --yes
check "the first update records ($err)" test "$rc" -eq 0 -a -s "$dir/marlinde.tta"

# Opens of marlinde.tta for reading during one run.
reads() { grep -cE "open(at)?\(.*/marlinde\.tta\", O_RDONLY" "$work/trace" || true; }
traced() {
    set +e
    strace -f -o "$work/trace" -e trace=open,openat "$bin" "$@" </dev/null >"$work/stdout" 2>"$work/stderr"
    rc=$?
    set -e
    err=$(cat "$work/stderr")
}
echo "int one_more = 1;" >>"$dir/one.c"
traced --update "$dir" --yes
check "update: succeeds ($err)" test "$rc" -eq 0
check "update: reads the telltale file once ($(reads) times)" test "$(reads)" = 1
echo "int two_more = 2;" >>"$dir/two.c"
traced --print "$dir/two.c" --output "$work/out.pdf" --yes
check "print: succeeds ($err)" test "$rc" -eq 0
check "print: reads the telltale file once ($(reads) times)" test "$(reads)" = 1
run --status "$dir"
check "nothing is left to print ($out)" test -z "$(grep -v nothing-to-print <<<"$out")"
finish
