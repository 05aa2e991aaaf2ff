#!/usr/bin/env bash
# --classify: the README's commands for the languages most Linux projects
# hold teach Marlinde their extensions; a file of each then prints with its
# comments in italics. Refusals are those of the category dialog.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/common.inc"
command -v pdffonts >/dev/null || { echo "skipped: pdffonts is not installed"; exit 77; }

has_italics() { pdffonts "$1" 2>/dev/null | grep -q -- "-Italic"; }

# Refused as the dialog refuses, and nothing written.
run --classify xyz text
check "a name is needed: exit 1" test "$rc" -eq 1
check "a name is needed: the dialog's message" grep -q "You must supply a name (up to 16 characters) for text  files" "$work/stderr"
run --classify abcd c --name "Four"
check "a four-letter extension is refused" test "$rc" -eq 1
check "a four-letter extension: message 1010" grep -q "An extension must begin with a period" "$work/stderr"
run --classify xyz pascal --name "12345678901234567"
check "a name over 16 characters is wrong usage" test "$rc" -eq 2
run --classify xyz c --name "C file" --comment "#"
check "a comment code belongs to text" test "$rc" -eq 2
run --classify xyz cobol --name "Cobol"
check "an unknown category is wrong usage" test "$rc" -eq 2
run --classify xyz
check "nothing was written by the refusals" grep -q "^category: unknown" "$work/stdout"

# An unknown extension is not shown before it is classified, and is after.
printf '# a comment\necho hello\n' >"$work/job.xyz"
run --show "$work/job.xyz"
check "--show refuses an unknown extension" test "$rc" -eq 1
run --classify .XYZ text --name "Job" --comment "#"
check "--classify text succeeds ($err)" test "$rc" -eq 0
check "--classify shows the new state" grep -q "^name: Job$" "$work/stdout"
run --show "$work/job.xyz" --kinds
check "--show knows the extension now" test "$rc" -eq 0
check "--show draws the comment as a comment" grep -q "^1 # a comment" "$work/stdout"

# The README's table, one command a line, each run as written there.
mapfile -t commands < <(sed -n 's/^    \(marlinde --classify [a-z0-9]\{1,3\} .*\)$/\1/p' "$src/README.md")
check "the README lists the classify commands" test "${#commands[@]}" -ge 11
for command in "${commands[@]}"; do
    eval "set -- ${command#marlinde }"
    run "$@"
    check "README: '$command' succeeds ($err)" test "$rc" -eq 0
done

# A sample of each extension, with a comment in its language.
declare -A samples=(
    [hpp]='int x; // the comment\n'
    [cc]='int x; /* the comment */\n'
    [cxx]='int x; // the comment\n'
    [hh]='int x; // the comment\n'
    [s]='# the comment\n\tmovl $1, %eax\n'
    [f]='C     THE COMMENT\n      X = 1\n      END\n'
    [f90]='! the comment\nx = 1\nend\n'
    [pp]='{ the comment }\nbegin end.\n'
    [lpr]='(* the comment *)\nbegin end.\n'
    [sh]='# the comment\necho hello\n'
    [py]='# the comment\nprint(1)\n'
)
for ext in "${!samples[@]}"; do
    d="$work/lang-$ext"
    mkdir -p "$d"
    printf "${samples[$ext]}" >"$d/sample.$ext"
    run --print "$d/sample.$ext" --output "$work/$ext.pdf" --yes
    check ".$ext prints ($err)" test "$rc" -eq 0
    check ".$ext prints its comment in italics" has_italics "$work/$ext.pdf"
done
finish
