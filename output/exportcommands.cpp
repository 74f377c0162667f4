/*
 * Runs the two exports from command to file. Both take the same path: they refuse with a message
 * when the view has no profile, ask for a name in a save dialog, let the view work off its pending
 * events and hand the name to the writer for their format. They share the dialog code, set up by a
 * Kind, but each remembers its own last name.
 */
#include "output/exportcommands.h"

#include <QFile>
#include <QFileDialog>

#include "engine/commands.h"
#include "engine/mainview.h"
#include "files/tablecsv.h"
#include "messages/catalogue.h"
#include "output/reportpdf.h"

namespace corvane {

struct ExportCommands::Kind {
  QString title, filter, suffix;
};

ExportCommands::ExportCommands(QWidget* parent, MainView& view)
    : QObject(parent),
      m_parent(parent),
      m_view(view),
      m_runner([](QFileDialog& dialog) { return dialog.exec() == QDialog::Accepted; }) {}

void ExportCommands::setDialogRunner(DialogRunner runner) { m_runner = std::move(runner); }

// last is input and output: it preselects a file and takes the new choice, while a cancelled
// dialog or an empty selection leaves it alone. It changes before the write, so a name whose
// export fails is still proposed next time.
QString ExportCommands::chooseFileName(const Kind& kind, QString& last) {
  QFileDialog dialog(m_parent);
  // Qt's own dialog, like the open and save commands': the same everywhere and under the tests.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setWindowTitle(kind.title);
  dialog.setAcceptMode(QFileDialog::AcceptSave);  // asks before replacing a file
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter(kind.filter);
  // Completes a name typed without a suffix: flow becomes flow.pdf in the PDF dialog.
  dialog.setDefaultSuffix(kind.suffix);
  if (!last.isEmpty()) dialog.selectFile(last);
  if (!m_runner || !m_runner(dialog)) return {};
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty() || chosen.front().isEmpty()) return {};
  last = chosen.front();
  return last;
}

void ExportCommands::exportPdf() {
  if (NoProfile(m_view)) {
    m_view.showMessage(CatalogueMessage(MessageId::ExportingError));
    return;
  }
  static const Kind kPdf{QStringLiteral("Export Report as PDF"), QStringLiteral("PDF Documents (*.pdf)"),
                         QStringLiteral("pdf")};
  const QString name = chooseFileName(kPdf, m_lastPdf);
  if (name.isEmpty()) return;
  m_view.processPendingEvents();
  ExportReportPdf(m_view, QFile::encodeName(name).toStdString());
}

void ExportCommands::exportCsv() {
  if (NoProfile(m_view)) {
    m_view.showMessage(CatalogueMessage(MessageId::ExportingError));
    return;
  }
  static const Kind kCsv{QStringLiteral("Export Table as CSV"), QStringLiteral("CSV Files (*.csv)"),
                         QStringLiteral("csv")};
  const QString name = chooseFileName(kCsv, m_lastCsv);
  if (name.isEmpty()) return;
  m_view.processPendingEvents();
  SaveTableCsv(m_view, QFile::encodeName(name).toStdString());
}

}  // namespace corvane
