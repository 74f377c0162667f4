// The File menu's exports: the report as a PDF and the inputs, results and table as CSV. Each
// asks for a file name in a save dialog and writes the file whole or not at all.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QFileDialog;
class QWidget;

namespace corvane {

class MainView;

class ExportCommands : public QObject {
  Q_OBJECT

 public:
  ExportCommands(QWidget* parent, MainView& view);

  // Shows the configured dialog modally; true when the user chose a file. The default runs
  // exec(); tests put their own here so that no dialog is shown.
  using DialogRunner = std::function<bool(QFileDialog&)>;
  void setDialogRunner(DialogRunner runner);

  // The names last chosen, proposed by the next dialog of the same kind.
  QString lastPdfName() const { return m_lastPdf; }
  QString lastCsvName() const { return m_lastCsv; }

 public slots:
  void exportPdf();
  void exportCsv();

 private:
  struct Kind;
  // Empty when the dialog was cancelled.
  QString chooseFileName(const Kind& kind, QString& last);

  QWidget* m_parent;
  MainView& m_view;
  DialogRunner m_runner;
  QString m_lastPdf, m_lastCsv;
};

}  // namespace corvane
