// The plot window frmPlot: the graph grfPlot and its Print, Customize and Close buttons.
#pragma once

#include <QDialog>
#include <functional>

#include "output/modalrunner.h"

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
  void setSetupRunner(ModalRunner runner) { m_setupRunner = std::move(runner); }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void printGraph();
  void customize();

  std::function<PlotSetupDialog&()> m_setupDialog;
  ModalRunner m_setupRunner = &RunModal;
  Graph* m_graph;
  bool m_unloaded = false;
};

}  // namespace corvane
