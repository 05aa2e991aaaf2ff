#!/usr/bin/env bash
# The layer check of the build: it passes on the sources as they are and
# names each kind of break in a small tree that has them (a Qt header in the
# model and in the command line, a model file including a higher folder or a
# window file, two folders of one layer including each other), while the
# includes a stack allows pass.
#   bash layers_check.sh PATH_TO_REPOSITORY
set -u
repo=$1
check="$repo/cmake/CheckLayers.cmake"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0

if ! cmake -DSOURCE_DIR="$repo" -P "$check" >"$tmp/out" 2>&1; then
    echo "FAIL: the sources break their layers:"
    cat "$tmp/out"
    fail=1
fi

src="$tmp/tree/src"
mkdir -p "$src"/{app,engine,history,overview,cli,platform,shell}
put() { printf '%s\n' "${@:2}" >"$src/$1"; }
put engine/Bad1.cpp '#include <QString>'
put cli/Bad2.cpp '#include <QtCore/QFile>'
put engine/Bad3.cpp '#include "history/ZTelltale.h"'
put overview/Bad4.cpp '#include "overview/ZOverFrame.h"'
put cli/Bad5.cpp '#include "platform/QtPrinterSource.h"'
put history/Good1.cpp '#include "engine/Scanner.h"' '#include "app/Profile.h"' '#include <vector>'
put overview/ZOverFrame.cpp '#include <QWidget>' '#include "shell/ZMainFrame.h"' '#include "overview/ZOverview.h"'
put shell/ZMainFrame.cpp '#include "overview/ZOverFrame.h"' '#include "platform/QtPrinterSource.h"' '#include "cli/CliMain.h"'
put platform/QtThing.cpp '#include <QPrinter>' '#include "print/PrintDevice.h"'
mkdir -p "$src/stray"
put stray/Lost.cpp '#include <vector>'

if cmake -DSOURCE_DIR="$tmp/tree" -P "$check" >"$tmp/out" 2>&1; then
    echo "FAIL: a tree with broken layers passed"
    fail=1
fi
for expected in "src/engine/Bad1.cpp: includes the Qt header <QString>" \
    "src/cli/Bad2.cpp: includes the Qt header <QtCore/QFile>" \
    "src/engine/Bad3.cpp (engine) includes history/ZTelltale.h (history)" \
    "src/overview/Bad4.cpp (overview) includes overview/ZOverFrame.h (windows)" \
    "src/cli/Bad5.cpp (cli) includes platform/QtPrinterSource.h (platform)" \
    "src/stray/Lost.cpp: its folder is in no layer"; do
    grep -qF -- "$expected" "$tmp/out" || { echo "FAIL: not reported: $expected"; fail=1; }
done
if grep -q "Good1\|ZOverFrame.cpp\|ZMainFrame.cpp\|QtThing" "$tmp/out"; then
    echo "FAIL: an allowed include was reported:"
    grep "Good1\|ZOverFrame.cpp\|ZMainFrame.cpp\|QtThing" "$tmp/out"
    fail=1
fi
[ "$fail" = 0 ] && echo "layers_check: passed"
exit $fail
