#include "ui/firstpaint.h"
#include "ui/startup.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QLoggingCategory>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <cstdio>

#include "messages/catalogue.h"
#include "messages/report.h"
#include "ui/mainwindow.h"
#include "widgets/messagebox.h"
#include "widgets/platform.h"

#include "ui/filecommands.h"

#ifndef CORVANE_VERSION
#define CORVANE_VERSION "0"
#endif

// Quiet unless asked for (QT_LOGGING_RULES="corvane.startup.info=true"): where the program found
// its help file and which file it was started with. The install test reads it.
Q_LOGGING_CATEGORY(lcStartup, "corvane.startup", QtWarningMsg)

namespace corvane::ui {
namespace {

CommandLine UsageError(const QString& what, const QString& usage) {
  CommandLine line;
  line.start = false;
  line.exitStatus = 2;
  line.text = QStringLiteral("corvane: ") + what + QLatin1Char('\n') + usage;
  return line;
}

}  // namespace

CommandLine ParseCommandLine(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Gradually varied water-surface profiles in channels and pipes."));
  // Not addHelpOption(): its --help-all would list Qt's options, which only process() can print.
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                QStringLiteral("Displays help on commandline options."));
  parser.addOption(help);
  const QCommandLineOption version = parser.addVersionOption();
  parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("A flow profile (.flo) to open."),
                               QStringLiteral("[file]"));
  const QString usage = parser.helpText();

  if (!parser.parse(arguments)) return UsageError(parser.errorText(), usage);
  CommandLine line;
  if (parser.isSet(help) || parser.isSet(version)) {
    line.start = false;
    line.text = parser.isSet(help) ? usage
                                   : QCoreApplication::applicationName() + QLatin1Char(' ') +
                                         QCoreApplication::applicationVersion() + QLatin1Char('\n');
    return line;
  }
  const QStringList files = parser.positionalArguments();
  // A file manager starts one program per file (Exec=corvane %f); more than one is a typing slip.
  if (files.size() > 1) return UsageError(QStringLiteral("only one profile file can be opened at a time"), usage);
  if (files.isEmpty()) return line;
  QString path = files.front();
  if (path.startsWith(QLatin1String("file:"))) path = QUrl(path).toLocalFile();
  if (path.isEmpty()) return UsageError(QStringLiteral("the profile file name is empty"), usage);
  // Absolute, so that the file dialogs open in its folder later.
  line.profileFile = QFileInfo(path).absoluteFilePath();
  return line;
}

int EndWithoutWindow(const CommandLine& line) {
  std::FILE* stream = line.exitStatus == 0 ? stdout : stderr;
  std::fputs(line.text.toLocal8Bit().constData(), stream);
  std::fflush(stream);
  return line.exitStatus;
}

void SetUpApplication() {
  QApplication::setApplicationName(QStringLiteral("Corvane"));
  QApplication::setApplicationVersion(QStringLiteral(CORVANE_VERSION));
  // Lets the desktop match the windows to the launcher entry and its icon (Wayland's app id).
  QGuiApplication::setDesktopFileName(QStringLiteral("org.corvane.Corvane"));
  // The SVG is drawn only when a size is asked for; the drawn sizes, which are decoded at once,
  // serve only when the SVG icon plug-in is missing.
  QIcon icon(QStringLiteral(":/corvane/corvane.svg"));
  if (icon.isNull()) {
    icon = QIcon();
    for (int size : {16, 32, 48, 64, 128, 256})
      icon.addFile(QStringLiteral(":/corvane/corvane-%1.png").arg(size), QSize(size, size));
  }
  QApplication::setWindowIcon(icon);
}

std::unique_ptr<MainWindow> StartMainWindow() {
  if (!widgets::Register3D()) {
    widgets::ShowMessageBox(nullptr, CatalogueMessage(MessageId::ThreeDRegistration));
    return nullptr;
  }
  auto window = std::make_unique<MainWindow>();
  const QString help = window->helpFile();
  qCInfo(lcStartup).noquote() << "help file" << help << (QFileInfo::exists(help) ? "found" : "missing");
  window->show();
  return window;
}

void OpenStartupFile(MainWindow& window, const QString& path) {
  qCInfo(lcStartup).noquote() << "opening" << path;
  // One unit of failure handling, as a command from the menu is.
  try {
    if (ProfileFileCommands* commands = window.fileCommands()) commands->openFile(path);
  } catch (...) {
    window.setWaitCursor(false);
    ReportUnexpectedError(window);
  }
}

void OpenStartupFileWhenShown(MainWindow& window, const QString& path) {
  QTimer::singleShot(0, &window, [&window, path] { OpenStartupFile(window, path); });
}

void QuitAfterFirstPaint(QWidget* window) { window->installEventFilter(new FirstPaintQuitter(window)); }

}  // namespace corvane::ui
