#!/usr/bin/env bash
# Saving page-break edits (the model's own save: markers inserted and deleted,
# the text growing or shrinking) killed at each system call of the save: a
# source of one name is afterwards byte for byte the old or the new text, a
# symbolic link stays the same link, the mode (set-id bits too) is kept. A
# source with a second name is rewritten in place: killed part way it may be
# partial, but only while a copy beside it holds the complete new text. The
# next save then removes the copies whose text the source holds and names the
# one it keeps, so that kills leave no pile of copies.
#   bash save_crash.sh PATH_TO_marlinde_save_probe
set -u
probe=$1
command -v strace >/dev/null 2>&1 || { echo "SKIP: strace is not installed"; exit 77; }
strace -f -qq -o /dev/null true 2>/dev/null || { echo "SKIP: strace cannot trace here"; exit 77; }
# LeakSanitizer cannot work under a tracer: in a sanitizer build the traced
# probe checks for leaks no further (every other check stays).
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0

# Numbered CR LF lines with an old topic marker every 700 lines.
awk 'BEGIN { for (i = 0; i < 4000; i++) { if (i % 700 == 350) printf "//* Old topic %d */\r\n", i
                                         printf "int v%09d;\r\n", i } }' >"$tmp/old"

setup() { # variant: makes $tmp/v with the source; sets $src (what the probe is given) and $real
    rm -rf "$tmp/v"
    mkdir -p "$tmp/v/real"
    case $1 in
    plain) real="$tmp/v/main.c" src=$real ;;
    link) real="$tmp/v/real/main.c" src="$tmp/v/main.c" ;;
    hard) real="$tmp/v/main.c" src=$real ;;
    esac
    cp "$tmp/old" "$real"
    chmod 6755 "$real"
    [ "$1" = link ] && ln -s real/main.c "$src"
    [ "$1" = hard ] && ln "$real" "$tmp/v/other.c"
}
spares() { ls -A "$(dirname "$real")" | grep -F "$(basename "$real").~KORDEL~" || true; }

for variant in plain link hard; do
    for mode in grow shrink; do
        what="$variant/$mode"
        setup "$variant"
        if ! strace -f -qq -o "$tmp/trace" "$probe" "$src" "$mode" >"$tmp/out" 2>/dev/null; then
            echo "$what: the save failed untraced: $(cat "$tmp/out")"; fail=1; continue
        fi
        cp "$real" "$tmp/new"
        if [ "$mode" = grow ]; then
            [ "$(stat -c %s "$tmp/new")" -gt "$(stat -c %s "$tmp/old")" ] || { echo "$what: did not grow"; fail=1; }
        else
            [ "$(stat -c %s "$tmp/new")" -lt "$(stat -c %s "$tmp/old")" ] || { echo "$what: did not shrink"; fail=1; }
        fi
        # name:first:last, the save's calls of each name (counted from the start).
        calls=$(sed -E 's/^[0-9]+ +//' "$tmp/trace" | awk '
            match($0, /^[a-z_0-9]+\(/) {
                name = substr($0, 1, RLENGTH - 1); n[name]++
                if (!saving) first[name] = n[name] + 1
                if (name == "write" && index($0, "\"save\\n\"")) saving = 1
            }
            END { for (c in n) if (saving && n[c] >= first[c]) print c ":" first[c] ":" n[c] }' | sort)
        [ -n "$calls" ] || { echo "$what: no calls of the save seen"; fail=1; continue; }
        kills=0 old=0 new=0 partial=0 removed=0 named=0
        for entry in $calls; do
            IFS=: read -r name first last <<<"$entry"
            for ((n = first; n <= last; n++)); do
                setup "$variant"
                strace -f -qq -o /dev/null -e inject="$name":signal=KILL:when=$n \
                    "$probe" "$src" "$mode" >/dev/null 2>&1 &
                wait $! 2>/dev/null
                kills=$((kills + 1))
                at="$what: killed at $name #$n"
                state=partial
                if cmp -s "$real" "$tmp/old"; then
                    state=old old=$((old + 1))
                elif cmp -s "$real" "$tmp/new"; then
                    state=new new=$((new + 1))
                elif [ "$variant" = hard ]; then
                    partial=$((partial + 1))
                    kept=0
                    for copy in $(spares) "~KORDEL~.TMP"; do
                        cmp -s "$(dirname "$real")/$copy" "$tmp/new" && kept=1
                    done
                    [ "$kept" = 1 ] || { echo "$at: partial source without its complete copy"; fail=1; }
                else
                    echo "$at: the source is neither the old nor the new text"; fail=1
                fi
                [ "$(stat -c %a "$real")" = 6755 ] || { echo "$at: mode now $(stat -c %a "$real")"; fail=1; }
                if [ "$variant" = link ]; then
                    [ -L "$src" ] && [ "$(readlink "$src")" = real/main.c ] ||
                        { echo "$at: the link is no longer the link"; fail=1; }
                fi
                if [ "$variant" = hard ]; then
                    cmp -s "$real" "$tmp/v/other.c" || { echo "$at: the two names differ"; fail=1; }
                fi
                # The next save, after the crash.
                had=$(spares | wc -l)
                out=$("$probe" "$src" again 2>/dev/null)
                if [ "$state" != partial ]; then
                    [ "$(head -n 1 <<<"$out")" = 0 ] || { echo "$at: the next save gave: $out"; fail=1; }
                    [ -z "$(spares)" ] || { echo "$at: copies left after the next save: $(spares)"; fail=1; }
                    [ "$had" = 0 ] || grep -q '^1046 ' <<<"$out" ||
                        { echo "$at: removed copies were not named: $out"; fail=1; }
                    [ "$had" = 0 ] || removed=$((removed + 1))
                elif [ "$(head -n 1 <<<"$out")" = 0 ]; then
                    # Its text may be the only complete one: kept, and named.
                    grep -q '^1047 ' <<<"$out" || { echo "$at: the kept copy was not named: $out"; fail=1; }
                    [ "$(spares | wc -l)" -ge 1 ] || { echo "$at: the complete copy went"; fail=1; }
                    named=$((named + 1))
                fi
                [ ! -e "$(dirname "$real")/~KORDEL~.TMP" ] ||
                    { echo "$at: the next save left the temporary file"; fail=1; }
            done
        done
        echo "$what: killed at $kills calls of the save: old text $old, new text $new, partial with its copy $partial; the next save removed copies $removed times, named a kept one $named times"
        [ "$old" -gt 5 ] && [ "$new" -gt 0 ] || { echo "$what: the kills missed the save"; fail=1; }
        if [ "$variant" = hard ]; then
            [ "$partial" -gt 0 ] && [ "$removed" -gt 0 ] || { echo "$what: the in-place kills missed"; fail=1; }
        fi
    done
done

[ "$fail" = 0 ] || exit 1
echo PASS
