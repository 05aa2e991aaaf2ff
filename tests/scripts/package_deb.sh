#!/usr/bin/env bash
# Builds the Debian package from a finished build and checks it without
# touching the machine: its control fields, the files it holds, the program
# run from an unpacked copy, the manual page. With MARLINDE_INSTALL_TEST=1 it
# also installs the package with apt-get and removes it again.
set -euo pipefail
build=${1:?usage: package_deb.sh BUILD_DIR SOURCE_DIR}
src=${2:?usage: package_deb.sh BUILD_DIR SOURCE_DIR}
for tool in cpack dpkg-deb dpkg-shlibdeps man pdfinfo; do
    if ! command -v "$tool" >/dev/null; then
        echo "skipped: $tool is not installed"
        exit 77
    fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" MARLINDE_INI="$work/MARLINDE.INI"
mkdir -p "$HOME"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
export PRINTER=marlinde-deb-no-such-printer CUPS_SERVER=/nonexistent/cups.sock

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
check() {
    local what=$1
    shift
    if ! "$@"; then fail "$what"; fi
}

(cd "$work" && cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/pkg" >"$work/cpack.log" 2>&1) || {
    cat "$work/cpack.log"
    echo "FAIL: cpack"
    exit 1
}
deb=$(ls "$work"/pkg/marlinde_*.deb)
info=$(dpkg-deb --info "$deb")
depends=$(dpkg-deb --field "$deb" Depends)
check "Depends names the C library ($depends)" grep -q "libc6" <<<"$depends"
check "Depends names Qt's widgets" grep -q "libqt6widgets6" <<<"$depends"
check "Depends names the fonts" grep -q "fonts-liberation" <<<"$depends"
check "the package is called marlinde" grep -q "Package: marlinde" <<<"$info"

contents=$(dpkg-deb --contents "$deb" | awk '{print $NF}')
for path in ./usr/bin/marlinde ./usr/share/man/man1/marlinde.1.gz \
    ./usr/share/metainfo/org.marlinde.Marlinde.metainfo.xml \
    ./usr/share/applications/marlinde.desktop \
    ./usr/share/icons/hicolor/scalable/apps/marlinde.svg; do
    check "the package holds $path" grep -qx "$path" <<<"$contents"
done

root="$work/root"
dpkg-deb -x "$deb" "$root"
prog="$root/usr/bin/marlinde"
check "the unpacked program prints its version" bash -c "'$prog' --version | grep -q '^Marlinde [0-9]'"
cp -r "$src/samples" "$work/samples"
if "$prog" --print "$work/samples" --output "$work/out.pdf" --yes </dev/null >"$work/print.log" 2>&1; then
    check "the unpacked program prints a PDF" test "$(pdfinfo "$work/out.pdf" | awk '/^Pages:/ {print $2}')" -gt 0
else
    cat "$work/print.log"
    fail "the unpacked program prints the samples"
fi
page=$(MANWIDTH=80 man -l "$root/usr/share/man/man1/marlinde.1.gz" 2>"$work/man.err")
check "the manual page renders" grep -q "EXIT STATUS" <<<"$page"
# Every option the program's help names is in the manual page.
for option in $("$prog" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
    check "the manual page (dist/marlinde.1) names $option" grep -q -- "$option" <<<"$page"
done
check "the manual page renders without warnings ($(cat "$work/man.err"))" test ! -s "$work/man.err"
if command -v appstreamcli >/dev/null; then
    check "the metainfo file is valid" appstreamcli validate --no-net \
        "$root/usr/share/metainfo/org.marlinde.Marlinde.metainfo.xml"
fi
if command -v desktop-file-validate >/dev/null; then
    check "the desktop entry is valid" desktop-file-validate "$root/usr/share/applications/marlinde.desktop"
fi

if [ "${MARLINDE_INSTALL_TEST:-0}" = 1 ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    apt=($sudo apt-get -o DPkg::Lock::Timeout=600 -y -qq)
    if DEBIAN_FRONTEND=noninteractive "${apt[@]}" install "$deb" >"$work/install.log" 2>&1; then
        installed=$(dpkg -L marlinde | while read -r f; do if [ -f "$f" ]; then echo "$f"; fi; done)
        check "the installed program runs from PATH" bash -c "marlinde --version | grep -q '^Marlinde'"
        check "the installed manual page is found by name" bash -c "man -w marlinde >/dev/null"
        DEBIAN_FRONTEND=noninteractive "${apt[@]}" remove marlinde >"$work/remove.log" 2>&1 ||
            fail "apt-get remove of the package: $(cat "$work/remove.log")"
        left=$(for f in $installed; do if [ -e "$f" ]; then echo "$f"; fi; done)
        check "removing the package leaves none of its files ($left)" test -z "$left"
    else
        cat "$work/install.log"
        fail "apt-get install of the package"
    fi
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "all checks passed"
