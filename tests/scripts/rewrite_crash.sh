#!/usr/bin/env bash
# A source rewrite on a really full disk and killed at each of its system
# calls: the source is afterwards byte for byte the old or the new text, never
# missing or partial, and a reported failure leaves no temporary file.
#   bash rewrite_crash.sh PATH_TO_marlinde_rewrite_probe
set -u
probe=$1
tmp=$(mktemp -d)
mnt="$tmp/full"
mounted=0
cleanup() {
    [ "$mounted" = 1 ] && umount "$mnt" 2>/dev/null
    rm -rf "$tmp"
}
trap cleanup EXIT
fail=0
ran=0
marker=$'//* Inserted */\r\n'

make_source() { # FILE KIB: numbered CR LF lines, about KIB kibibytes
    awk -v n="$2" 'BEGIN { for (i = 0; i < n * 1024 / 16; i++) printf "int v%09d;\r\n", i }' >"$1"
}

# 1. A real full disk: a 64 KiB tmpfs holding a 40 KiB source has no room for
#    the temporary copy.
mkdir -p "$mnt"
if [ "$(id -u)" = 0 ] && mount -t tmpfs -o size=64k marlinde-test "$mnt" 2>/dev/null; then
    mounted=1
    ran=1
    make_source "$mnt/big.c" 40
    chmod 640 "$mnt/big.c"
    cp -p "$mnt/big.c" "$tmp/big.orig"
    out=$("$probe" "$mnt/big.c" 32 "$marker")
    if [ "$out" != 1040 ]; then
        echo "full disk: expected message 1040, got '$out'"; fail=1
    fi
    cmp -s "$mnt/big.c" "$tmp/big.orig" || { echo "full disk: source changed"; fail=1; }
    [ -e "$mnt/~KORDEL~.TMP" ] && { echo "full disk: temporary file left"; fail=1; }
    [ "$(stat -c %a "$mnt/big.c")" = 640 ] || { echo "full disk: permissions changed"; fail=1; }
    # A small source on the same disk is rewritten.
    printf 'a\r\nb\r\n' >"$mnt/small.c"
    out=$("$probe" "$mnt/small.c" 3 "$marker")
    [ "$out" = 0 ] || { echo "small file on the full disk: got '$out'"; fail=1; }
    [ "$(cat "$mnt/small.c")" = "$(printf 'a\r\n%sb\r\n' "$marker")" ] ||
        { echo "small file: wrong text"; fail=1; }
    umount "$mnt" && mounted=0
else
    echo "SKIP full disk: cannot mount a tmpfs here (needs root and mount rights)"
fi

# 2. SIGKILL at each system call of the rewrite.
if command -v strace >/dev/null 2>&1; then
    src="$tmp/main.c"
    make_source "$tmp/old" 80 # more than one copy buffer
    { head -c 40000 "$tmp/old"; printf '%s' "$marker"; tail -c +40001 "$tmp/old"; } >"$tmp/new"
    cp "$tmp/old" "$src"
    # Learn which calls the rewrite makes and how often.
    if strace -f -qq -o "$tmp/trace" "$probe" "$src" 40000 "$marker" >/dev/null &&
        cmp -s "$src" "$tmp/new"; then
        ran=1
        # name:count of every system call made (the program's start included).
        calls=$(sed -nE 's/^[0-9]+ +//; s/^([a-z_0-9]+)\(.*/\1/p' "$tmp/trace" | sort | uniq -c |
            awk '{ print $2 ":" $1 }')
        kills=0 old=0 new=0
        echo "system calls:" $calls
        for entry in $calls; do
            name=${entry%%:*}
            count=${entry##*:}
            for ((n = 1; n <= count; n++)); do
                cp "$tmp/old" "$src"
                chmod 604 "$src"
                # In the background, so that the shell does not report each kill.
                strace -f -qq -o /dev/null -e inject="$name":signal=KILL:when=$n \
                    "$probe" "$src" 40000 "$marker" >/dev/null 2>&1 &
                wait $! 2>/dev/null
                kills=$((kills + 1))
                if cmp -s "$src" "$tmp/old"; then
                    old=$((old + 1))
                elif cmp -s "$src" "$tmp/new"; then
                    new=$((new + 1))
                else
                    echo "killed at $name #$n: source is neither the old nor the new text"
                    fail=1
                fi
                [ "$(stat -c %a "$src")" = 604 ] ||
                    { echo "killed at $name #$n: permissions changed"; fail=1; }
                # A leftover temporary file never stops the next rewrite.
                out=$("$probe" "$src" 0 "") || { echo "after kill at $name #$n: rewrite gave $out"; fail=1; }
                rm -f "$tmp/~KORDEL~.TMP"
            done
        done
        echo "killed the rewrite at $kills system calls: $old times the old text stayed, $new times the new one was in place"
        [ "$old" -gt 10 ] && [ "$new" -gt 0 ] || { echo "the kills missed the rewrite"; fail=1; }

        # 3. A source with a second name is rewritten in place: killed part way,
        #    it may be partial, but then the complete new text is on disk under
        #    a name that the next rewrite leaves alone.
        cp "$tmp/old" "$src"
        ln "$src" "$tmp/other.c"
        strace -f -qq -o "$tmp/trace" "$probe" "$src" 40000 "$marker" >/dev/null
        n_pwrite=$(grep -cE '^[0-9]+ +pwrite64\(' "$tmp/trace")
        partial=0
        for ((n = 1; n <= n_pwrite + 1; n++)); do
            cp "$tmp/old" "$src" # in place: the other name sees it too
            rm -f "$src.~KORDEL~"
            strace -f -qq -o /dev/null -e inject=pwrite64:signal=KILL:when=$n \
                "$probe" "$src" 40000 "$marker" >/dev/null 2>&1 &
            wait $! 2>/dev/null
            cmp -s "$src" "$tmp/other.c" || { echo "in place, kill $n: the names differ"; fail=1; }
            if ! cmp -s "$src" "$tmp/old" && ! cmp -s "$src" "$tmp/new"; then
                partial=$((partial + 1))
                "$probe" "$tmp/other.c" 0 "" >/dev/null # the next rewrite here
                cmp -s "$src.~KORDEL~" "$tmp/new" ||
                    { echo "in place, kill $n: partial source without its complete copy"; fail=1; }
            fi
            rm -f "$tmp/~KORDEL~.TMP" "$src.~KORDEL~"
        done
        echo "in place: killed at $n_pwrite writes, $partial times the source was partial with its copy kept"
        [ "$partial" -gt 0 ] || { echo "the in-place kills missed the rewrite"; fail=1; }
        rm -f "$tmp/other.c"
    else
        echo "SKIP kill test: strace cannot trace here"
    fi
else
    echo "SKIP kill test: strace is not installed"
fi

[ "$fail" = 0 ] || exit 1
[ "$ran" = 1 ] || exit 77
echo PASS
