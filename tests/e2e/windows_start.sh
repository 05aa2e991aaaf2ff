#!/usr/bin/env bash
# Starting the windows where there is no display: a clear message and status
# 1, never a crash or a wait; the batch commands and --version, --settings
# need no display.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/common.inc"

printf 'int main(void) { return 0; }\n' >"$work/a.c"

no_display() { # description, then the environment and arguments
    local what=$1
    shift
    set +e
    timeout 10 env "$@" </dev/null >"$work/stdout" 2>"$work/stderr"
    rc=$?
    set -e
    check "$what: status 1 (was $rc)" test "$rc" -eq 1
    check "$what: says why" grep -q "display" "$work/stderr"
    check "$what: names the batch commands" grep -q -- "--print" "$work/stderr"
    check "$what: nothing on stdout" test ! -s "$work/stdout"
}

no_display "no display" "$bin"
no_display "no display, a file" "$bin" "$work/a.c"
# A display that is named but does not answer (an ssh session without its
# forwarding): Qt gives up, and so does the program, plainly.
no_display "unreachable display" DISPLAY=:97 XAUTHORITY=/nonexistent "$bin"

run --version
check "--version: the version line alone ($out)" grep -qxE "Marlinde [0-9]+(\.[0-9]+)*" <<<"$out"
run --settings
check "--settings: status 0" test "$rc" -eq 0
check "--settings: version first" test "$(printf '%s\n' "$out" | head -1 | cut -d' ' -f1)" = Marlinde
check "--settings: the settings" grep -q "LinesPerPage" "$work/stdout"

run --print "$work/a.c" --output "$work/a.pdf" --yes
check "--print without a display: status 0 ($err)" test "$rc" -eq 0
check "--print without a display: the PDF" test -s "$work/a.pdf"

# The desktop entry and icon the build lays out beside the program.
share="$(dirname "$bin")/../share"
entry="$share/applications/marlinde.desktop"
check "desktop entry" grep -qx "Exec=marlinde %f" "$entry"
check "desktop entry: C sources" grep -q "^MimeType=.*text/x-csrc;" "$entry"
check "application icon" test -s "$share/icons/hicolor/scalable/apps/marlinde.svg"
if command -v desktop-file-validate >/dev/null; then
    check "desktop entry is valid" desktop-file-validate "$entry"
fi

[ "$failures" -eq 0 ] || exit 1
echo "windows start: all checks passed"
