// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/exportcommands.h"

#include <QWidget>

#include "form/commands.h"
#include "form/mainview.h"
#include "files/qt/qsavefile.h"
#include "files/tablecsv.h"
#include "messages/catalogue.h"
#include "report/reportpdf.h"
#include "ui/profilecommand.h"

namespace corvane {

// Runs the two exports along one path: RunOnProfile is given a step that asks for the file name
// and a step that writes the file under it. Both writers are handed the same QSaveFile-based
// function. The PDF and the CSV each remember their own last name, so choosing one does not change
// what the other proposes.
ExportCommands::ExportCommands(QWidget* parent, MainView& view)
    : QObject(parent), m_parent(parent), m_view(view), m_runner(&widgets::ExecFileDialog) {}

void ExportCommands::setDialogRunner(DialogRunner runner) { m_runner = std::move(runner); }

QString ExportCommands::chooseFileName(const widgets::FileDialogOptions& options, QString& last) {
  // The name chosen last wins; before there is one, the proposal is asked with the first suffix,
  // "pdf" for the first PDF export. With no proposal set, the empty name is passed on.
  const QString proposed = !last.isEmpty() || !m_proposal ? last : m_proposal(options.suffixes.value(0));
  const QString name = widgets::ChooseFileName(m_parent, options, proposed, m_runner).name;
  // A cancelled dialog leaves the remembered name as it was.
  if (!name.isEmpty()) last = name;
  return name;
}

void ExportCommands::exportPdf() {
  const widgets::FileDialogOptions pdf{QStringLiteral("Export Report as PDF"), true,
                                       {QStringLiteral("PDF Documents (*.pdf)")}, {QStringLiteral("pdf")}};
  RunOnProfile(
      m_view, MessageId::ExportingError, [&] { return widgets::FileSystemName(chooseFileName(pdf, m_lastPdf)); },
      [this](MainView& view, const std::string& name) {
        ExportReportPdf(view, name, m_pageLayout ? m_pageLayout() : DefaultReportPageLayout(),
                        WriteFileWithQSaveFile);
      });
}

void ExportCommands::exportCsv() {
  const widgets::FileDialogOptions csv{QStringLiteral("Export Table as CSV"), true,
                                       {QStringLiteral("CSV Files (*.csv)")}, {QStringLiteral("csv")}};
  RunOnProfile(
      m_view, MessageId::ExportingError, [&] { return widgets::FileSystemName(chooseFileName(csv, m_lastCsv)); },
      [](MainView& view, const std::string& name) { SaveTableCsv(view, name, WriteFileWithQSaveFile); });
}

}  // namespace corvane
