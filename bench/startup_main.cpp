// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop program as it starts, ended once its main window has painted: what bench/startup.sh
// times against the bare window.
#include "firstpaint.h"
#include "ui/mainwindow.h"
#include "ui/program.h"

int main(int argc, char** argv) {
  return corvane::ui::RunProgram(argc, argv, [](corvane::ui::MainWindow& window) {
    window.installEventFilter(new corvane::bench::FirstPaintQuitter(&window));
  });
}
