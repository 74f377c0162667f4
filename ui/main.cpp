#include <QApplication>

#include "ui/mainwindow.h"
#include "ui/startup.h"

int main(int argc, char** argv) {
  if (const auto status = corvane::ui::AnswerWithoutWindowSystem(argc, argv)) return *status;
  QApplication app(argc, argv);  // takes its own options out of argv
  corvane::ui::SetUpApplication();
  const corvane::ui::CommandLine line = corvane::ui::ParseCommandLine(corvane::ui::RawArguments(argc, argv));
  if (!line.start) return corvane::ui::EndWithoutWindow(line);
  auto window = corvane::ui::StartMainWindow();
  if (!window) return 1;
  if (!line.profileFile.isEmpty()) corvane::ui::OpenStartupFileWhenShown(*window, line.profileFile);
  // Start-up measurements only: end once the first frame is on screen.
  if (qEnvironmentVariableIntValue("CORVANE_QUIT_AFTER_FIRST_PAINT") == 1)
    corvane::ui::QuitAfterFirstPaint(window.get());
  return app.exec();
}
