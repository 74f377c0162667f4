// SPDX-License-Identifier: GPL-3.0-or-later
// The start of the program: the command line, the 3D look, then the main window.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QByteArray>
#include <QIcon>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include "widgets/messagebox.h"
#include "widgets/platform.h"

class QWidget;

namespace corvane::ui {

class MainWindow;

// What the command line asks for. Qt's own options (-platform, -style ...) have already been
// taken out by QApplication.
struct CommandLine {
  // False: end at once with exitStatus, after writing text (to stdout for status 0, else stderr).
  bool start = true;
  int exitStatus = 0;
  QString text;
  // The profile file to open once the window is shown, as an absolute path in the system's own
  // bytes (a name need not be valid in any encoding); empty for none.
  QByteArray profileFile;
};

// At most one profile file (a path, or a file:// URL as some file managers pass), -h/--help and
// -v/--version. An unknown option or a second file is a usage error: status 2, usage on stderr.
// The arguments as the system passed them, program name first.
CommandLine ParseCommandLine(const QList<QByteArray>& arguments);
// The same for arguments given as text (encoded in the system's encoding).
CommandLine ParseCommandLine(const QStringList& arguments);

// The program's arguments as bytes, program name first.
QList<QByteArray> RawArguments(int argc, char** argv);

// Help, version and usage errors need no window system: a command line that does not start the
// window is answered here, before one is loaded, and its exit status returned. Nothing for one
// that starts the window or names an option of the window system.
std::optional<int> AnswerWithoutWindowSystem(int argc, char** argv);

// Writes the text of a command line that does not start the program and returns its status.
int EndWithoutWindow(const CommandLine& line);

// Name, version, desktop entry and icon of the application, for every window it opens.
void SetUpApplication();

// Registers the 3D look and shows the main window. When the registration fails it shows the
// "3D registration error" message and returns null: no window has been shown, and the program
// ends. A presenter shows that message and the window's own (empty: modal boxes).
std::unique_ptr<MainWindow> StartMainWindow(const std::function<bool()>& register3D = &widgets::Register3D,
                                            const widgets::MessagePresenter& presenter = {});

// Opens the file as the Open command does once its dialog has returned the name: the window shows
// the profile or the file's message, and both file dialogs propose the name from then on.
void OpenStartupFile(MainWindow& window, const QByteArray& path);

// The same once the event loop runs, so that the window is on screen and any message box comes up
// over it.
void OpenStartupFileWhenShown(MainWindow& window, const QByteArray& path);

}  // namespace corvane::ui
