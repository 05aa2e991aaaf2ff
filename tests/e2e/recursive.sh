#!/usr/bin/env bash
# --recursive over a tree of three levels with a hidden and an unreadable
# directory: every other directory printed once, each recording its own files.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/common.inc"

# Root reads every directory, so when the tests run as root the whole case
# runs as an unprivileged user.
as_user=()
if [ "$(id -u)" -eq 0 ]; then
    if ! command -v setpriv >/dev/null || ! setpriv --reuid=65534 --regid=65534 --clear-groups true 2>/dev/null; then
        echo "skipped: no way to drop root here"
        exit 77
    fi
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    chmod o+rx "$(dirname "$work")" 2>/dev/null || true
fi
if [ ${#as_user[@]} -gt 0 ] && ! "${as_user[@]}" test -x "$bin"; then
    echo "skipped: the program is not reachable for an unprivileged user"
    exit 77
fi
run_as() {
    set +e
    "${as_user[@]}" "$bin" "$@" </dev/null >"$work/stdout" 2>"$work/stderr"
    rc=$?
    set -e
    out=$(cat "$work/stdout")
    err=$(cat "$work/stderr")
}

tree="$work/tree"
mkdir -p "$tree/sub/deep" "$tree/zeta" "$tree/.hidden" "$tree/locked"
for f in topmost.c sub/middle.c sub/deep/lowest.c zeta/z.c .hidden/h.c locked/l.c; do
    printf 'int %s;\n/* a comment */\n' "$(basename "$f" .c)" >"$tree/$f"
done
[ ${#as_user[@]} -eq 0 ] || chown -R 65534:65534 "$work"
chmod 000 "$tree/locked"

run_as --status -r "$tree"
check "--status -r lists the tree in name order ($out)" test "$(printf '%s\n' "$out" | awk '{print $1}' | sed "s|^$tree/||")" = "topmost.c
sub/middle.c
sub/deep/lowest.c
zeta/z.c"
check "--status -r exits 1: a directory was skipped" test "$rc" -eq 1
check "--status -r names the hidden directory" grep -q "\.hidden" "$work/stderr"
check "--status -r names the unreadable directory" grep -q "locked" "$work/stderr"

run_as --status "$tree"
check "--status without -r takes the directory alone" test "$(printf '%s\n' "$out" | wc -l)" -eq 1

run_as --print --recursive "$tree" --output "$work/tree.pdf" --yes
check "--print -r prints to one PDF ($err)" test -s "$work/tree.pdf"
check "--print -r prints the four files once" test "$(pdf_pages "$work/tree.pdf")" -eq 4
check "--print -r exits 1: a directory was skipped" test "$rc" -eq 1
check "--print -r asks once" test "$(grep -c "Print .* from .* files?" "$work/stderr" || true)" -le 1
for d in "" /sub /sub/deep /zeta; do
    check "tree$d has its telltale file" test -s "$tree$d/marlinde.tta"
done
check "the hidden directory gets no telltale file" test ! -e "$tree/.hidden/marlinde.tta"
# A telltale record keeps the 8.3 key of its file, whose first letter is coded.
check "each telltale records its own files" bash -c "grep -aq 'iddle' '$tree/sub/marlinde.tta' && ! grep -aq 'iddle' '$tree/marlinde.tta' && grep -aq 'owest' '$tree/sub/deep/marlinde.tta' && ! grep -aq 'owest' '$tree/sub/marlinde.tta'"

run_as --print -r "$tree" --output "$work/again.pdf" --yes
check "a second --print -r prints nothing" test ! -e "$work/again.pdf"
check "a second --print -r says so" grep -q "Nothing to print" "$work/stdout"

run_as --fallback "$tree" -r
check "--recursive does not belong to --fallback" test "$rc" -eq 2
chmod 755 "$tree/locked"
finish
