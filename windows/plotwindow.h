// SPDX-License-Identifier: GPL-3.0-or-later
// The plot window frmPlot: the graph grfPlot and its Print, Customize and Close buttons, and a
// Save Image button beside them.
#pragma once

#include <QDialog>
#include <functional>

#include "messages/message.h"

#include "widgets/filedialog.h"
#include "widgets/modalrunner.h"

class QPrinter;
class QPushButton;
class QFrame;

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

  // Where a failed image save is reported (the main window); without one it goes unreported.
  void setMessageSink(MessageSink* sink) { m_messages = sink; }
  using FileDialogRunner = widgets::FileDialogRunner;
  void setImageDialogRunner(FileDialogRunner runner) { m_imageDialogRunner = std::move(runner); }
  // The name proposed before one has been chosen, for a suffix: made from the profile.
  void setImageNameProposal(std::function<QString(const QString& suffix)> proposal) {
    m_imageProposal = std::move(proposal);
  }
  // The name last chosen for an image, proposed again by the next dialog.
  QString lastImageName() const { return m_lastImage; }

  // The Save Image button: PNG or SVG by the chosen name's suffix.
  void saveImage();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void printGraph();
  void customize();

  QPrinter& m_printer;
  std::function<PlotSetupDialog&()> m_setupDialog;
  widgets::ModalRunner m_setupRunner = &widgets::RunModal;
  MessageSink* m_messages = nullptr;
  FileDialogRunner m_imageDialogRunner;
  QString m_lastImage;
  std::function<QString(const QString&)> m_imageProposal;
  Graph* m_graph;
  bool m_unloaded = false;
};

}  // namespace corvane
