#!/usr/bin/env bash
# Update records without printing; Fallback puts back the telltale file as it
# was before the last print, once.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/common.inc"

dir="$work/samples"
cp -r "$src/samples" "$dir"

run --update "$dir"
check "unconfirmed update exits 1" test "$rc" -eq 1
check "unconfirmed update shows the question" grep -q "up to date as far as printing is concerned" "$work/stderr"
check "unconfirmed update records nothing" test ! -e "$dir/marlinde.tta"

run --update "$dir" --yes
check "update succeeds ($err)" test "$rc" -eq 0
check "update writes the telltale" test -s "$dir/marlinde.tta"
run --status "$dir"
check "after update nothing is left to print" test "$(printf '%s\n' "$out" | announced_pages)" -eq 0
after_update=$(sha256sum <"$dir/marlinde.tta")

# A change, then a print: the telltale of the update goes to autosave.tta.
printf '\n/** Added topic */\nOne more page.\n' >>"$dir/README.txt"
touch -d '+1 minute' "$dir/README.txt"
run --print "$dir" --output "$work/a.pdf" --yes
check "print after update succeeds" test "$rc" -eq 0
check "print after update prints only the change" test "$(pdf_pages "$work/a.pdf")" -ge 1
check "autosave holds the update's telltale" test "$(sha256sum <"$dir/autosave.tta")" = "$after_update"

run --fallback "$dir"
check "unconfirmed fallback exits 1" test "$rc" -eq 1
check "unconfirmed fallback shows question 1057" grep -q "Fallback allows you to restore" "$work/stderr"
check "unconfirmed fallback changes nothing" test -e "$dir/autosave.tta"

run --fallback "$dir" --yes
check "fallback succeeds ($err)" test "$rc" -eq 0
check "fallback restores the earlier telltale" test "$(sha256sum <"$dir/marlinde.tta")" = "$after_update"
check "fallback consumes autosave.tta" test ! -e "$dir/autosave.tta"
run --fallback "$dir" --yes
check "a second fallback is not offered" test "$rc" -eq 1

# The lost print can now be repeated: the same pages again.
run --print "$dir" --output "$work/b.pdf" --yes
check "repeated print prints the same pages" test "$(pdf_pages "$work/b.pdf")" = "$(pdf_pages "$work/a.pdf")"

run --stats "$dir"
check "--stats succeeds" test "$rc" -eq 0
check "--stats shows ten lines" test "$(printf '%s\n' "$out" | wc -l)" -eq 10
check "--stats counts the files" grep -q "^Files in schedule: $(ls "$src/samples" | wc -l)$" "$work/stdout"
check "--stats shows the time in ms" grep -q "^Pagination time : [0-9]*ms$" "$work/stdout"

# A batch run over several directories leaves the profile alone: CurDir stays
# and no setting changed, so the file is not replaced (same inode and bytes).
for d in one two three; do mkdir -p "$work/many/$d" && printf 'int %s;\n' "$d" >"$work/many/$d/$d.c"; done
profile_before="$(stat -c %i "$MARLINDE_INI") $(sha256sum <"$MARLINDE_INI")"
run --update "$work/many/one" "$work/many/two" "$work/many/three" --yes
check "update over three directories succeeds ($err)" test "$rc" -eq 0
check "each directory has its telltale" test -s "$work/many/three/marlinde.tta"
check "the profile is not rewritten" test "$(stat -c %i "$MARLINDE_INI") $(sha256sum <"$MARLINDE_INI")" = "$profile_before"

finish
