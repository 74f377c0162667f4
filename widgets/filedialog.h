// SPDX-License-Identifier: GPL-3.0-or-later
// Choosing a file name in a dialog, for every command that opens or writes a file: Qt's own
// dialog, the same on every platform and under the offscreen tests.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include <QString>
#include <QStringList>

class QFileDialog;
class QWidget;

namespace corvane::widgets {

// Shows the configured dialog modally; true when the user chose a file. Tests put their own in
// place of ExecFileDialog so that no dialog is shown.
using FileDialogRunner = std::function<bool(QFileDialog&)>;
bool ExecFileDialog(QFileDialog& dialog);

struct FileDialogOptions {
  QString title;
  bool save = true;  // a save dialog asks before replacing a file
  // "Name (*.ext)" with the suffix a bare name gets under it; the suffix follows the chosen type.
  QStringList filters;
  QStringList suffixes;
  int filter = 0;  // the type chosen when the dialog opens
};

struct FileChoice {
  QString name;    // empty: cancelled
  QString filter;  // the type chosen last
};

// A typed name of a file that does not exist is accepted by the open dialog too: the command
// that reads it reports it.
FileChoice ChooseFileName(QWidget* parent, const FileDialogOptions& options, const QString& proposed,
                          const FileDialogRunner& runner);

// A chosen name as the file system's bytes; nothing for the empty name of a cancelled dialog.
std::optional<std::string> FileSystemName(const QString& name);

}  // namespace corvane::widgets
