// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/filecommands.h"

#include <QFile>
#include <QWidget>

#include "form/commands.h"
#include "form/mainview.h"
#include "files/profilefile.h"
#include "files/qt/qsavefile.h"
#include "messages/catalogue.h"
#include "ui/profilecommand.h"

namespace corvane {

// Opens and saves profiles by choosing a file name and handing it to the profile reader or writer.
// Open and Save share one remembered name, which openFile also sets, so a file given at start is
// what the next dialog proposes. Saving goes through RunOnProfile, while both ways of opening call
// OpenProfile directly.
ProfileFileCommands::ProfileFileCommands(QWidget* parent, MainView& view)
    : QObject(parent), m_parent(parent), m_view(view), m_runner(&widgets::ExecFileDialog) {}

void ProfileFileCommands::setDialogRunner(DialogRunner runner) { m_runner = std::move(runner); }

QString ProfileFileCommands::chooseFileName(Purpose purpose) {
  const bool saving = purpose == Purpose::Save;
  const widgets::FileDialogOptions options{saving ? QStringLiteral("Save As") : QStringLiteral("Open"), saving,
                                           {QStringLiteral("Flow Profiles (*.flo)")}, {QStringLiteral("flo")}};
  const QString name = widgets::ChooseFileName(m_parent, options, m_lastName, m_runner).name;
  // Cancelling gives an empty name, which must not wipe out the remembered one.
  if (!name.isEmpty()) m_lastName = name;
  return name;
}

void ProfileFileCommands::open() {
  const auto name = widgets::FileSystemName(chooseFileName(Purpose::Open));
  // No name ends the command before the view is touched.
  if (!name) return;
  m_view.processPendingEvents();
  OpenProfile(m_view, *name);
}

void ProfileFileCommands::openFile(const std::string& name) {
  m_lastName = QFile::decodeName(QByteArray::fromStdString(name));  // shown and proposed only
  m_view.processPendingEvents();
  // The reader gets the bytes as they came, since a name that does not decode cleanly would not
  // survive the way through QString and back.
  OpenProfile(m_view, name);
}

void ProfileFileCommands::save() {
  RunOnProfile(
      m_view, MessageId::SavingError, [this] { return widgets::FileSystemName(chooseFileName(Purpose::Save)); },
      [](MainView& view, const std::string& name) { SaveProfile(view, name, WriteFileWithQSaveFile); });
}

}  // namespace corvane
