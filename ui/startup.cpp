// SPDX-License-Identifier: GPL-3.0-or-later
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

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include <unistd.h>

#include "engine/version.h"
#include "files/escapedtext.h"
#include "messages/catalogue.h"
#include "messages/report.h"
#include "ui/appicon.h"
#include "ui/mainwindow.h"
#include "widgets/messagebox.h"
#include "widgets/platform.h"

#include "ui/filecommands.h"


// Quiet unless asked for (QT_LOGGING_RULES="corvane.startup.info=true"): where the program found
// its help file and which file it was started with. The install test reads it.
Q_LOGGING_CATEGORY(lcStartup, "corvane.startup", QtWarningMsg)

namespace corvane::ui {
namespace {

// What the user typed comes back in the text (an unknown option), escaped for the terminal.
CommandLine UsageError(const QString& what, const QString& usage) {
  CommandLine line;
  line.start = false;
  line.exitStatus = 2;
  line.text = QStringLiteral("corvane: ") + QString::fromStdString(EscapedText(what.toStdString())) +
              QLatin1Char('\n') + usage;
  return line;
}

// The path made absolute against the working folder, "." and ".." folded, byte for byte.
QByteArray AbsoluteCleanPath(const QByteArray& path) {
  QByteArray full = path;
  if (!full.startsWith('/')) {
    QByteArray cwd(4096, '\0');
    while (!::getcwd(cwd.data(), static_cast<std::size_t>(cwd.size())) && errno == ERANGE) cwd.resize(cwd.size() * 2);
    full = QByteArray(cwd.constData()) + '/' + full;
  }
  QList<QByteArray> parts;
  for (const QByteArray& part : full.split('/')) {
    if (part.isEmpty() || part == ".") continue;
    if (part == "..") {
      if (!parts.isEmpty()) parts.removeLast();
      continue;
    }
    parts << part;
  }
  return '/' + parts.join('/');
}

}  // namespace

CommandLine ParseCommandLine(const QStringList& arguments) {
  QList<QByteArray> raw;
  for (const QString& argument : arguments) raw << QFile::encodeName(argument);
  return ParseCommandLine(raw);
}

QList<QByteArray> RawArguments(int argc, char** argv) {
  QList<QByteArray> raw;
  for (int i = 0; i < argc; ++i) raw << QByteArray(argv[i]);
  return raw;
}

std::optional<int> AnswerWithoutWindowSystem(int argc, char** argv) {
  // Options the window system takes out of the command line when it starts (-platform ...): with
  // one of them the command line is left to the window's start.
  static const QByteArray kWindowSystemOptions[] = {
      "platform", "platformpluginpath", "platformtheme", "plugin", "qmljsdebugger", "qwindowgeometry",
      "qwindowicon", "qwindowtitle", "reverse", "session", "style", "stylesheet", "widgetcount", "display",
      "geometry", "title", "name", "visual", "ncols", "cmap", "nograb", "dograb", "sync", "fn", "font",
      "bg", "background", "fg", "foreground", "btn", "button", "im", "inputstyle"};
  bool options = false;
  for (int i = 1; i < argc; ++i) {
    QByteArray argument(argv[i]);
    if (argument == "--") break;
    if (argument.size() < 2 || argument[0] != '-') continue;
    options = true;
    argument = argument.mid(argument.startsWith("--") ? 2 : 1);
    if (std::find(std::begin(kWindowSystemOptions), std::end(kWindowSystemOptions), argument) !=
        std::end(kWindowSystemOptions))
      return std::nullopt;
  }
  // A plain start (no options, or only a file) goes straight to the window.
  if (!options) return std::nullopt;
  QCoreApplication core(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("Corvane"));
  QCoreApplication::setApplicationVersion(QStringLiteral(CORVANE_VERSION));
  const CommandLine line = ParseCommandLine(RawArguments(argc, argv));
  if (line.start) return std::nullopt;
  return EndWithoutWindow(line);
}

CommandLine ParseCommandLine(const QList<QByteArray>& rawArguments) {
  // The parser works on text; the file name is taken back from the bytes it came from, since a
  // name that is not valid in the system's encoding does not survive the way through text.
  QStringList arguments;
  for (const QByteArray& argument : rawArguments) arguments << QFile::decodeName(argument);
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
  QByteArray path;
  for (qsizetype i = arguments.size() - 1; i >= 1 && path.isNull(); --i)
    if (arguments[i] == files.front()) path = rawArguments[i];
  if (path.startsWith("file:")) {
    const QUrl url = QUrl::fromEncoded(path);
    path = url.isLocalFile() ? QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()) : QByteArray();
  }
  if (path.isEmpty()) return UsageError(QStringLiteral("the profile file name is empty"), usage);
  // Absolute, so that the file dialogs open in its folder later.
  line.profileFile = AbsoluteCleanPath(path);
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
  QApplication::setWindowIcon(ApplicationIcon());
}

std::unique_ptr<MainWindow> StartMainWindow(const std::function<bool()>& register3D,
                                            const widgets::MessagePresenter& presenter) {
  if (!register3D()) {
    const Message refusal = CatalogueMessage(MessageId::ThreeDRegistration);
    if (presenter) presenter(nullptr, refusal);
    else widgets::ShowMessageBox(nullptr, refusal);
    return nullptr;
  }
  auto window = std::make_unique<MainWindow>();
  widgets::SetMessagePresenter(*window, presenter);
  const QString help = window->commands().helpFile();
  qCInfo(lcStartup).noquote() << "help file" << help << (QFileInfo::exists(help) ? "found" : "missing");
  window->show();
  return window;
}

void OpenStartupFile(MainWindow& window, const QByteArray& path) {
  qCInfo(lcStartup).noquote() << "opening" << QFile::decodeName(path);
  // One unit of failure handling, as a command from the menu is.
  MainCommands& commands = window.commands();
  commands.guarded([&] { commands.fileCommands().openFile(path.toStdString()); });
}

void OpenStartupFileWhenShown(MainWindow& window, const QByteArray& path) {
  QTimer::singleShot(0, &window, [&window, path] { OpenStartupFile(window, path); });
}

}  // namespace corvane::ui
