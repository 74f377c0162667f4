// SPDX-License-Identifier: GPL-3.0-or-later
// The File menu's exports: the report as a PDF and the inputs, results and table as CSV. Each
// asks for a file name in a save dialog and writes the file whole or not at all.
#pragma once

#include <QObject>
#include <QPageLayout>
#include <QString>

#include <functional>

#include "widgets/filedialog.h"

class QWidget;

namespace corvane {

class MainView;

class ExportCommands : public QObject {
  Q_OBJECT

 public:
  ExportCommands(QWidget* parent, MainView& view);

  using DialogRunner = widgets::FileDialogRunner;
  void setDialogRunner(DialogRunner runner);

  // The page the report PDF is laid out on, asked for at each export: the printer's, so that the
  // PDF matches the printout. Without one, the default report page.
  void setPageLayoutSource(std::function<QPageLayout()> source) { m_pageLayout = std::move(source); }

  // The name proposed before one has been chosen, for a suffix: made from the profile.
  void setNameProposal(std::function<QString(const QString& suffix)> proposal) { m_proposal = std::move(proposal); }

 public slots:
  void exportPdf();
  void exportCsv();

 private:
  // Empty when the dialog was cancelled; last is proposed and becomes the chosen name.
  QString chooseFileName(const widgets::FileDialogOptions& options, QString& last);

  QWidget* m_parent;
  MainView& m_view;
  DialogRunner m_runner;
  std::function<QPageLayout()> m_pageLayout;
  std::function<QString(const QString&)> m_proposal;
  QString m_lastPdf, m_lastCsv;
};

}  // namespace corvane
