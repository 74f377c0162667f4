// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/program.h"

#include <QApplication>

#include "report/qtplugins.h"
#include "ui/mainwindow.h"
#include "ui/startup.h"

namespace corvane::ui {

int RunProgram(int argc, char** argv) {
  if (const auto status = AnswerWithoutWindowSystem(argc, argv)) return *status;
  UseSystemQtPlugins();
  QApplication app(argc, argv);  // takes its own options out of argv
  KeepSystemQtPlugins();
  SetUpApplication();
  const CommandLine line = ParseCommandLine(RawArguments(argc, argv));
  if (!line.start) return EndWithoutWindow(line);
  auto window = StartMainWindow();
  if (!window) return 1;
  if (!line.profileFile.isEmpty()) OpenStartupFileWhenShown(*window, line.profileFile);
  return app.exec();
}

}  // namespace corvane::ui
