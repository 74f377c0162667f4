// SPDX-License-Identifier: GPL-3.0-or-later
// The plot window frmPlot: the graph grfPlot with Print, Customize, Save Image and Close under it
// and a status line. One of the analysis windows: not modal, resizable, F9 and Ctrl+P, printed
// through the print dialog with the case as its heading; it follows each new profile.
#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>

#include "messages/message.h"

#include "widgets/filedialog.h"
#include "widgets/modalrunner.h"
#include "widgets/printer.h"

class QLabel;
class QPrinter;
class QPushButton;

namespace corvane::widgets {
class StatusHelp;
}

namespace corvane {

class Graph;
class PlotSetupDialog;

class PlotWindow : public QDialog {
  Q_OBJECT

 public:
  // setupDialog loads frmPlotSetup when it is not loaded and returns it.
  PlotWindow(QWidget* parent, QPrinter& printer, std::function<PlotSetupDialog&()> setupDialog);

  Graph& graph() const { return *m_graph; }
  // Closed from the system menu (or Alt+F4): its owner unloads it before the next plot.
  bool isUnloaded() const { return m_unloaded; }
  void setSetupRunner(widgets::ModalRunner runner) { m_setupRunner = std::move(runner); }

  // Where a failed image save or print is reported (the main window); without one it goes unreported.
  void setMessageSink(MessageSink* sink) { m_messages = sink; }
  using FileDialogRunner = widgets::FileDialogRunner;
  void setImageDialogRunner(FileDialogRunner runner) { m_imageDialogRunner = std::move(runner); }
  void setPrintDialog(widgets::PrintDialogRunner runner) { m_printDialog = std::move(runner); }
  // What F9 does: compute in the main window.
  void setComputeAction(std::function<void()> compute) { m_compute = std::move(compute); }
  // The name proposed before one has been chosen, for a suffix: made from the profile.
  void setImageNameProposal(std::function<QString(const QString& suffix)> proposal) {
    m_imageProposal = std::move(proposal);
  }
  // The name last chosen for an image, proposed again by the next dialog.
  QString lastImageName() const { return m_lastImage; }

  // The lines that name the plotted case on the printout; empty: no profile is plotted, and
  // the status line says why (note).
  void setCase(QStringList caseLines, const QString& note = {});

  // The buttons: Print through the print dialog, Save Image as PNG or SVG by the chosen name's suffix.
  void printGraph();
  void saveImage();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void customize();
  void describeParts();

  QPrinter& m_printer;
  std::function<PlotSetupDialog&()> m_setupDialog;
  widgets::ModalRunner m_setupRunner = &widgets::RunModal;
  MessageSink* m_messages = nullptr;
  FileDialogRunner m_imageDialogRunner;
  widgets::PrintDialogRunner m_printDialog;
  std::function<void()> m_compute;
  QString m_lastImage;
  std::function<QString(const QString&)> m_imageProposal;
  QStringList m_case;
  Graph* m_graph;
  QPushButton *m_print, *m_customize, *m_saveImage, *m_close;
  QLabel* m_status;
  widgets::StatusHelp* m_help;
  bool m_unloaded = false;
};

}  // namespace corvane
