#!/usr/bin/env bash
# `marlinde --show` as a user runs it: the expected display lines of the
# fixtures, the exit statuses of a file it cannot show and of a bad command.
set -u
marlinde=$1
root=${MARLINDE_SOURCE_DIR:?}
fixtures="$root/tests/fixtures/show"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$fixtures/MARLINDE.INI" "$work/MARLINDE.INI"
export MARLINDE_INI="$work/MARLINDE.INI"
status=0
# Showing a file leaves the windows' last directory alone (checked below).
mkdir "$work/elsewhere"
printf '[Attributes]\nCurDir=%s\n' "$work/elsewhere" >>"$work/MARLINDE.INI"

for name in parser.c notes.txt; do
    cp "$fixtures/$name" "$work/$name"
    if ! "$marlinde" --show "$work/$name" --kinds >"$work/$name.out" 2>"$work/err"; then
        echo "FAIL: --show $name exited with an error"; cat "$work/err"; status=1
    elif ! diff -u "$fixtures/$name.expected" "$work/$name.out"; then
        echo "FAIL: --show $name differs from its expected output"; status=1
    fi
done

# Options may come before the command, in either form, as for the other
# commands.
if ! "$marlinde" --kinds --show "$work/parser.c" >"$work/before.out" 2>"$work/err"; then
    echo "FAIL: --kinds --show exited with an error"; cat "$work/err"; status=1
elif ! diff -q "$fixtures/parser.c.expected" "$work/before.out" >/dev/null; then
    echo "FAIL: --kinds before --show changes the output"; status=1
fi
"$marlinde" --show "$work/parser.c" --width=40 --kinds >"$work/eq.out" 2>"$work/err" &&
    diff -q "$fixtures/parser.c.expected" "$work/eq.out" >/dev/null ||
    { echo "FAIL: --width=40 is not --width 40"; cat "$work/err"; status=1; }
grep -qx "CurDir=$work/elsewhere" "$work/MARLINDE.INI" ||
    { echo "FAIL: --show changed CurDir"; grep CurDir "$work/MARLINDE.INI"; status=1; }

printf 'x\n' >"$work/odd.zqx"
"$marlinde" --show "$work/odd.zqx" >/dev/null 2>"$work/err"
[ $? -eq 1 ] || { echo "FAIL: an unknown extension must give status 1"; status=1; }
grep -q 'not known' "$work/err" || { echo "FAIL: no message for an unknown extension"; status=1; }

"$marlinde" --show >/dev/null 2>&1
[ $? -eq 2 ] || { echo "FAIL: --show without a file must give status 2"; status=1; }
"$marlinde" --show "$work/parser.c" --width 0 >/dev/null 2>&1
[ $? -eq 2 ] || { echo "FAIL: --width 0 must give status 2"; status=1; }
exit $status
