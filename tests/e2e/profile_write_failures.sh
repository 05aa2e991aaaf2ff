#!/usr/bin/env bash
# A profile write that does not reach the disk fails the command: a full disk,
# a failing rename or a failing fsync of the profile's directory give the
# system error's message naming MARLINDE.INI and exit status 1; the profile
# is the old one or, when only its directory could not be flushed, the new
# one, and no temporary file is left beside it.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/common.inc"

mkdir -p "$work/prof" "$work/src"
export MARLINDE_INI="$work/prof/MARLINDE.INI"
echo 'int main(void) { return 0; }' >"$work/src/main.c"
run --status "$work/src" # the first start writes the profile
check "a first start that can write its profile succeeds ($err)" test "$rc" -eq 0
cp "$MARLINDE_INI" "$work/first.ini"
ran=0

leftovers() { ls -A "$1" | grep -F '.tmp' || true; }

# Checks a run whose profile write failed.
failed_write() { # what, message text, profile path, "old" or "new" for what it must hold
    local what=$1 reason=$2 ini=$3 holds=$4
    check "$what: exit status 1 ($err)" test "$rc" -eq 1
    check "$what: says '$reason' for the profile ($err)" \
        grep -qF "File $ini cannot be opened - $reason" "$work/stderr"
    if [ "$holds" = old ]; then
        check "$what: the profile is the old one" cmp -s "$ini" "$work/first.ini"
    else
        check "$what: the profile holds the new entry" grep -q '^Name\.hp.=C header' "$ini"
    fi
    check "$what: no temporary file ($(leftovers "$(dirname "$ini")"))" \
        test -z "$(leftovers "$(dirname "$ini")")"
}

# A real full disk: the profile on a 64 KiB tmpfs with no room left.
if unshare -rm true 2>/dev/null; then
    ran=1
    mkdir -p "$work/full"
    set +e
    unshare -rm sh -c 'mount -t tmpfs -o size=64k tmpfs "$1" || exit 99
        cp "$2" "$1/MARLINDE.INI"
        dd if=/dev/zero of="$1/filler" bs=1k count=64 2>/dev/null
        MARLINDE_INI="$1/MARLINDE.INI" "$3" --classify hpw c --name "C header" \
            </dev/null >"$4/stdout" 2>"$4/stderr"
        rc=$?; cp "$1/MARLINDE.INI" "$4/full.ini"; ls -A "$1" >"$4/listing"; exit $rc' \
        sh "$work/full" "$work/first.ini" "$bin" "$work"
    rc=$?
    set -e
    err=$(cat "$work/stderr")
    check "full disk: exit status 1 ($err)" test "$rc" -eq 1
    check "full disk: says Disk Full for the profile ($err)" \
        grep -qF "File $work/full/MARLINDE.INI cannot be opened - Disk Full" "$work/stderr"
    check "full disk: the profile is the old one" cmp -s "$work/full.ini" "$work/first.ini"
    check "full disk: no temporary file ($(cat "$work/listing"))" \
        test "$(cat "$work/listing" | tr '\n' ' ')" = "MARLINDE.INI filler "
else
    echo "note: no private mount namespace here; the full-disk case is not run"
fi

# Failing system calls of the profile write, made to fail by strace.
if command -v strace >/dev/null && strace -o /dev/null true 2>/dev/null; then
    ran=1
    # The only renames and fsyncs of these runs before any telltale write are
    # the profile's: for each write its temporary file's fsync, the rename, the
    # directory's fsync. A write that succeeds stores what failed before, so
    # every write of the run is made to fail.
    inject() { # system call, errno name, which calls fail ("" all, or strace's first+step), arguments
        local call=$1 error=$2 when=$3
        shift 3
        set +e
        strace -o /dev/null -f -e trace="$call" -e inject="$call:error=$error${when:+:when=$when}" \
            "$bin" "$@" </dev/null >"$work/stdout" 2>"$work/stderr"
        rc=$?
        set -e
        err=$(cat "$work/stderr")
    }
    cp "$work/first.ini" "$MARLINDE_INI"
    inject rename EIO "" --classify hpx c --name "C header"
    failed_write "--classify, the rename fails" "Hard I/O Error" "$MARLINDE_INI" old
    cp "$work/first.ini" "$MARLINDE_INI"
    inject fsync ENOSPC "" --classify hpy c --name "C header"
    failed_write "--classify, the file's fsync fails" "Disk Full" "$MARLINDE_INI" old
    cp "$work/first.ini" "$MARLINDE_INI"
    inject fsync EIO 2+2 --classify hpz c --name "C header"
    failed_write "--classify, the directory's fsync fails" "Hard I/O Error" "$MARLINDE_INI" new

    # The first start of a batch command or of --show writes the profile too.
    for command in "--status $work/src" "--update $work/src --yes" "--show $work/src/main.c"; do
        rm -f "$MARLINDE_INI"
        # shellcheck disable=SC2086
        inject rename ENOSPC 1 $command # the first start's write; a telltale's comes later
        check "$command, the first start's write fails: exit status 1 ($err)" test "$rc" -eq 1
        check "$command: says Disk Full for the profile once ($err)" \
            test "$(grep -cF "File $MARLINDE_INI cannot be opened - Disk Full" "$work/stderr")" = 1
        check "$command: no profile, no temporary file" test -z "$(ls -A "$work/prof")"
    done
    rm -f "$work/src/marlinde.tta" "$work/src/autosave.tta"

    # With nothing failing, the same command succeeds.
    cp "$work/first.ini" "$MARLINDE_INI"
    run --classify hpx c --name "C header"
    check "--classify then succeeds ($err)" test "$rc" -eq 0
else
    echo "note: strace cannot trace here; the failing-call cases are not run"
fi

[ "$ran" -eq 1 ] || {
    echo "skipped: neither a private tmpfs nor strace is available"
    exit 77
}
finish
