// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop program as it starts, ended once its main window has painted: what bench/startup.sh
// times against the bare window.
#include <QCoreApplication>

#include "firstpaint.h"
#include "ui/program.h"

namespace {

// Runs as the program makes its application, before any window exists.
void QuitAfterFirstPaint() { qApp->installEventFilter(new corvane::bench::FirstPaintQuitter(qApp)); }
Q_COREAPP_STARTUP_FUNCTION(QuitAfterFirstPaint)

}  // namespace

int main(int argc, char** argv) { return corvane::ui::RunProgram(argc, argv); }
