#!/usr/bin/env bash
# Prints through a real print system: a private cupsd (its own configuration,
# spool and socket in a temporary directory) with a cups-pdf queue as the
# default printer. Marlinde prints to the default printer through libcups;
# the PDF that cups-pdf writes must have the pages printed; a CUPS option is
# passed on (number-up=2 halves the sheets); a queue that refuses the job gets
# nothing recorded. Skipped (77) when
# cupsd cannot be had or started here.
set -u
marlinde=$1
root=${MARLINDE_SOURCE_DIR:?}
. "$root/scripts/deps.sh"

skip() { echo "SKIP: $*"; exit 77; }

marlinde_install cups printer-driver-cups-pdf poppler-utils >/dev/null 2>&1 ||
    skip "cups and cups-pdf cannot be installed"
command -v cupsd >/dev/null && command -v lpadmin >/dev/null || skip "no cupsd"
[ -x /usr/lib/cups/backend/cups-pdf ] || skip "no cups-pdf backend"
ppd=$(ls /usr/share/ppd/cups-pdf/*.ppd 2>/dev/null | head -n 1)
[ -n "$ppd" ] || skip "no cups-pdf driver"

work=$(mktemp -d)
chmod 755 "$work" # the scheduler's own user must reach its spool
cupsd_pid=""
user=$(id -un)
outdir="$(getent passwd "$user" | cut -d: -f6)/PDF" # where cups-pdf puts a user's output
outdir_existed=0
[ -d "$outdir" ] && outdir_existed=1
job="mte2e$$" # a name of our own, so that only our output is looked at and removed

cleanup() {
    if [ -n "$cupsd_pid" ]; then
        kill "$cupsd_pid" 2>/dev/null
        wait "$cupsd_pid" 2>/dev/null
    fi
    if [ -d "$outdir" ]; then
        find "$outdir" -maxdepth 1 -iname "${job}*" -delete 2>/dev/null
        [ "$outdir_existed" = 1 ] || rmdir "$outdir" 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/etc/ppd" "$work/spool/tmp" "$work/cache" "$work/state" "$work/log"
cat >"$work/etc/cupsd.conf" <<CONF
Listen $work/cups.sock
LogLevel warn
WebInterface No
Browsing No
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
CONF
cat >"$work/etc/cups-files.conf" <<CONF
ServerRoot $work/etc
RequestRoot $work/spool
TempDir $work/spool/tmp
CacheDir $work/cache
StateDir $work/state
ErrorLog $work/log/error_log
AccessLog $work/log/access_log
PageLog $work/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
Group lp
CONF

cupsd -f -c "$work/etc/cupsd.conf" -s "$work/etc/cups-files.conf" >"$work/log/cupsd.out" 2>&1 &
cupsd_pid=$!
export CUPS_SERVER="$work/cups.sock"
for _ in $(seq 1 50); do
    lpstat -r 2>/dev/null | grep -q "is running" && break
    kill -0 "$cupsd_pid" 2>/dev/null || break
    sleep 0.2
done
if ! lpstat -r 2>/dev/null | grep -q "is running"; then
    cat "$work/log/cupsd.out" "$work/log/error_log" 2>/dev/null | tail -n 5
    skip "cupsd cannot be started here"
fi
lpadmin -p marlinde-pdf -E -v cups-pdf:/ -P "$ppd" >/dev/null 2>&1 || skip "cannot add the cups-pdf queue"
lpadmin -d marlinde-pdf || skip "cannot make the queue the default"

fail() {
    echo "FAIL: $*"
    tail -n 20 "$work/log/error_log" 2>/dev/null
    exit 1
}

# Three pages of 63 lines under the default house style.
export MARLINDE_INI="$work/MARLINDE.INI"
src="$work/$job.c"
for _ in 1 2 3; do cat "$root/tests/fixtures/print/sample.c"; done >"$src"
head -n 30 "$root/tests/fixtures/print/sample.c" >>"$src" # 192 lines
# Progress lines go to standard error only when it is a terminal: give the
# run one where script(1) is at hand.
if command -v script >/dev/null; then
    script -qec "'$marlinde' --print '$src' --yes" /dev/null </dev/null >"$work/err.txt" 2>&1 || {
        cat "$work/err.txt"
        fail "printing to the default printer failed"
    }
    grep -q "Page 4, number 4 of 4." "$work/err.txt" || fail "progress: $(cat "$work/err.txt")"
else
    "$marlinde" --print "$src" --yes >"$work/out.txt" 2>"$work/err.txt" || {
        cat "$work/err.txt"
        fail "printing to the default printer failed"
    }
fi

# The PDF cups-pdf wrote for the job named $1 (waits for the queue).
output_of() {
    local found=""
    for _ in $(seq 1 150); do
        found=$(find "$outdir" -maxdepth 1 -iname "$1*.pdf" 2>/dev/null | head -n 1)
        if [ -n "$found" ] && ! lpstat -o 2>/dev/null | grep -q .; then break; fi
        sleep 0.2
    done
    printf '%s' "$found"
}
pdf=$(output_of "${job}[._]")
[ -n "$pdf" ] || fail "cups-pdf wrote no PDF"
pages=$(pdfinfo "$pdf" 2>/dev/null | awk '/^Pages:/ {print $2}')
[ "$pages" = 4 ] || fail "expected 4 pages, cups-pdf wrote ${pages:-none}"
echo "OK: 4 pages through CUPS"

# The printer named, with a CUPS option: two pages on each sheet.
cp "$src" "$work/${job}b.c"
"$marlinde" --print "$work/${job}b.c" --yes --printer marlinde-pdf -o number-up=2 \
    </dev/null >"$work/out.txt" 2>"$work/err.txt" || {
    cat "$work/err.txt"
    fail "printing with -o number-up=2 failed"
}
grep -q "to marlinde-pdf" "$work/out.txt" || fail "no printer named: $(cat "$work/out.txt")"
pdf=$(output_of "${job}b[._]")
[ -n "$pdf" ] || fail "cups-pdf wrote no PDF for number-up=2"
pages=$(pdfinfo "$pdf" 2>/dev/null | awk '/^Pages:/ {print $2}')
[ "$pages" = 2 ] || fail "number-up=2: expected 2 sheets, cups-pdf wrote ${pages:-none}"
echo "OK: number-up=2 gives 2 sheets"

# A queue that refuses jobs: the run says so, fails, and records nothing.
cupsreject marlinde-pdf >/dev/null 2>&1 || lpadmin -p marlinde-pdf -o printer-is-accepting-jobs=false
cp "$src" "$work/${job}c.c"
if "$marlinde" --print "$work/${job}c.c" --yes </dev/null >"$work/out.txt" 2>"$work/err.txt"; then
    fail "a refused job was reported as printed: $(cat "$work/out.txt")"
fi
grep -q "marlinde-pdf did not take the job" "$work/err.txt" || fail "no reason: $(cat "$work/err.txt")"
grep -q "nothing was recorded" "$work/err.txt" || fail "not said: $(cat "$work/err.txt")"
"$marlinde" --status "$work/${job}c.c" </dev/null >"$work/out.txt" 2>/dev/null
grep -q "changed-pages .*(4)" "$work/out.txt" || fail "the refused pages were recorded: $(cat "$work/out.txt")"
echo "OK: a refused job records nothing"

"$marlinde" --list-printers >"$work/out.txt" || fail "--list-printers failed"
grep -qx "marlinde-pdf  (default).*" "$work/out.txt" || fail "--list-printers: $(cat "$work/out.txt")"
echo "OK: --list-printers"
