/*
 * Asks for a profile's file name in a Qt dialog and hands the chosen path, in the system's file
 * name encoding, to the profile reader or writer. Opening and saving share one remembered name, so
 * each dialog starts from the last one used. An empty name means cancelled, and the command then
 * ends without touching the view.
 */
#include "files/filecommands.h"

#include <QFile>
#include <QFileDialog>

#include "engine/commands.h"
#include "engine/mainview.h"
#include "files/profilefile.h"
#include "messages/catalogue.h"

namespace corvane {

ProfileFileCommands::ProfileFileCommands(QWidget* parent, MainView& view)
    : QObject(parent),
      m_parent(parent),
      m_view(view),
      m_runner([](QFileDialog& dialog) { return dialog.exec() == QDialog::Accepted; }) {}

void ProfileFileCommands::setDialogRunner(DialogRunner runner) { m_runner = std::move(runner); }

QString ProfileFileCommands::chooseFileName(Purpose purpose) {
  const bool saving = purpose == Purpose::Save;
  QFileDialog dialog(m_parent);
  // Qt's own dialog: the same on every platform and under the offscreen tests.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setWindowTitle(saving ? QStringLiteral("Save As") : QStringLiteral("Open"));
  dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // A typed name of a file that does not exist is accepted by the open dialog too.
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter(QStringLiteral("Flow Profiles (*.flo)"));
  // A name typed without a suffix gets this one: "run1" comes back as "run1.flo".
  dialog.setDefaultSuffix(QStringLiteral("flo"));
  if (!m_lastName.isEmpty()) dialog.selectFile(m_lastName);
  if (!m_runner || !m_runner(dialog)) return {};
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty() || chosen.front().isEmpty()) return {};
  // Remembered before the file is read or written, so a failed attempt still preselects this name
  // next time.
  m_lastName = chosen.front();
  return m_lastName;
}

void ProfileFileCommands::open() {
  const QString name = chooseFileName(Purpose::Open);
  if (name.isEmpty()) return;
  m_view.processPendingEvents();
  OpenProfile(m_view, QFile::encodeName(name).toStdString());
}

void ProfileFileCommands::openFile(const QString& name) {
  // No dialog runs here, but the next one still starts from this file.
  m_lastName = name;
  m_view.processPendingEvents();
  OpenProfile(m_view, QFile::encodeName(name).toStdString());
}

void ProfileFileCommands::save() {
  // Checked first, so that a refused save never asks for a name.
  if (NoProfile(m_view)) {
    m_view.showMessage(CatalogueMessage(MessageId::SavingError));
    return;
  }
  const QString name = chooseFileName(Purpose::Save);
  if (name.isEmpty()) return;
  m_view.processPendingEvents();
  SaveProfile(m_view, QFile::encodeName(name).toStdString());
}

}  // namespace corvane
