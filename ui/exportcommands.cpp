#include "ui/exportcommands.h"

#include <QFile>
#include <QWidget>

#include "engine/commands.h"
#include "engine/mainview.h"
#include "files/qsavefile.h"
#include "files/tablecsv.h"
#include "messages/catalogue.h"
#include "report/reportpdf.h"

namespace corvane {

ExportCommands::ExportCommands(QWidget* parent, MainView& view)
    : QObject(parent), m_parent(parent), m_view(view), m_runner(&widgets::ExecFileDialog) {}

void ExportCommands::setDialogRunner(DialogRunner runner) { m_runner = std::move(runner); }

QString ExportCommands::chooseFileName(const widgets::FileDialogOptions& options, QString& last) {
  const QString name = widgets::ChooseFileName(m_parent, options, last, m_runner).name;
  if (!name.isEmpty()) last = name;
  return name;
}

void ExportCommands::exportPdf() {
  if (NoProfile(m_view)) {
    m_view.showMessage(CatalogueMessage(MessageId::ExportingError));
    return;
  }
  const widgets::FileDialogOptions pdf{QStringLiteral("Export Report as PDF"), true,
                                       {QStringLiteral("PDF Documents (*.pdf)")}, {QStringLiteral("pdf")}};
  const QString name = chooseFileName(pdf, m_lastPdf);
  if (name.isEmpty()) return;
  m_view.processPendingEvents();
  ExportReportPdf(m_view, QFile::encodeName(name).toStdString(),
                  m_pageLayout ? m_pageLayout() : DefaultReportPageLayout(), WriteFileWithQSaveFile);
}

void ExportCommands::exportCsv() {
  if (NoProfile(m_view)) {
    m_view.showMessage(CatalogueMessage(MessageId::ExportingError));
    return;
  }
  const widgets::FileDialogOptions csv{QStringLiteral("Export Table as CSV"), true,
                                       {QStringLiteral("CSV Files (*.csv)")}, {QStringLiteral("csv")}};
  const QString name = chooseFileName(csv, m_lastCsv);
  if (name.isEmpty()) return;
  m_view.processPendingEvents();
  SaveTableCsv(m_view, QFile::encodeName(name).toStdString(), WriteFileWithQSaveFile);
}

}  // namespace corvane
