#include <QApplication>

#include "ui/mainwindow.h"
#include "ui/startup.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Corvane"));
  auto window = corvane::ui::StartMainWindow();
  if (!window) return 1;
  // Start-up measurements only: end once the first frame is on screen.
  if (qEnvironmentVariableIntValue("CORVANE_QUIT_AFTER_FIRST_PAINT") == 1)
    corvane::ui::QuitAfterFirstPaint(window.get());
  return app.exec();
}
