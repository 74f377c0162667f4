#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The layering check reports each wrong crossing and passes the right ones.
#   layers_check_test.sh QT_INCLUDE_DIR
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree"/{messages,engine,files,files/qt,report,cli,widgets,windows,outputs,ui,python}
touch "$tree/files/qt/CMakeLists.txt"
printf '#include <QString>\n' >"$tree/engine/qt.cpp"
printf '#include "report/report.h"\n' >"$tree/engine/up.h"
printf '#include "ui/mainwindow.h"\n' >"$tree/files/window.cpp"
printf '#include <QPrinter>\n#include <QPdfWriter>\n' >"$tree/report/printer.cpp"
printf '#include <QtWidgets/QApplication>\n' >"$tree/cli/app.cpp"
printf '#include "ui/twips.h"\n' >"$tree/windows/window.cpp"
printf '#include <QFile>\n' >"$tree/files/qfile.cpp"
printf '#include "files/qt/qsavefile.h"\n' >"$tree/cli/save.cpp"
printf '#include "ui/mainwindow.h"\n' >"$tree/python/window.cpp"
# A folder of sources the check does not know.
mkdir -p "$tree/culvert"
printf '#include "engine/records.h"\n' >"$tree/culvert/window.cpp"
# Two units that include each other, one through its header and one through its source file.
printf '#include "engine/loopb.h"\n' >"$tree/engine/loopa.h"
printf '#include "engine/loopa.h"\n' >"$tree/engine/loopb.cpp"
touch "$tree/engine/loopb.h"
# Allowed: a layer below, QtCore and QtGui where Qt is allowed, widgets in the window.
printf '#include "engine/records.h"\n#include <QFile>\n#include <QImage>\n' >"$tree/cli/fine.cpp"
printf '#include "windows/graph.h"\n#include <QWidget>\n#include "files/qt/qsavefile.h"\n' >"$tree/ui/fine.cpp"
printf '#include "files/atomicfile.h"\n#include <QSaveFile>\n' >"$tree/files/qt/fine.cpp"
printf '#include "outputs/profileformats.h"\n#include "engine/records.h"\n' >"$tree/python/fine.cpp"

status=0
out=$("$here/layers_check.sh" "$tree" "$1") || status=$?
echo "$out"
[[ $status == 1 ]] || { echo "FAIL: status $status"; exit 1; }
for expected in engine/qt.cpp engine/up.h files/window.cpp report/printer.cpp cli/app.cpp windows/window.cpp \
                files/qfile.cpp cli/save.cpp python/window.cpp; do
  grep -q "^$expected: " <<<"$out" || { echo "FAIL: $expected not reported"; exit 1; }
done
grep -q "^files whose includes form a loop:" <<<"$out" || { echo "FAIL: include loop not reported"; exit 1; }
for unit in engine/loopa engine/loopb; do
  grep -qx "  $unit" <<<"$out" || { echo "FAIL: $unit not named in the loop"; exit 1; }
done
grep -q "^culvert/: a folder of sources that the layering check does not know" <<<"$out" ||
  { echo "FAIL: the unknown folder not reported"; exit 1; }
[[ $(grep -c '^[^ ]*: ' <<<"$out") == 10 ]] || { echo "FAIL: reports beyond the nine wrong includes and the folder"; exit 1; }
grep -q "fine.cpp" <<<"$out" && { echo "FAIL: an allowed include reported"; exit 1; }
echo "PASS"
