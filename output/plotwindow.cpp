#include "output/plotwindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QPushButton>

#include "output/dialogframe.h"
#include "output/graph.h"
#include "output/plotsetupdialog.h"

namespace corvane {

PlotWindow::PlotWindow(QWidget* parent, QPrinter& printer, std::function<PlotSetupDialog&()> setupDialog)
    : QDialog(parent), m_setupDialog(std::move(setupDialog)) {
  setObjectName(QStringLiteral("frmPlot"));
  setWindowTitle(QStringLiteral("Water Surface Profile"));
  MakeFixedDialog(this, 8550, 5385);

  auto* back = new QFrame(this);
  back->setObjectName(QStringLiteral("pnlPlotBack"));
  back->setFrameStyle(QFrame::Panel | QFrame::Raised);
  back->setLineWidth(1);
  SetGeometryTwips(back, 120, 120, 8295, 4695);

  m_graph = new Graph(back);
  m_graph->setObjectName(QStringLiteral("grfPlot"));
  m_graph->setPrinter(&printer);
  SetGeometryTwips(m_graph, 15, 15, 8265, 4665);

  const auto button = [this](const char* name, const QString& caption, int left) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    SetGeometryTwips(b, left, 4920, 1215, 375);
    return b;
  };
  QPushButton* print = button("cmdPrint", QStringLiteral("Print"), 2280);
  QPushButton* customize = button("cmdCustomize", QStringLiteral("Customize"), 3720);
  QPushButton* close = button("cmdClose", QStringLiteral("Close"), 5160);
  setTabOrder(m_graph, print);
  setTabOrder(print, customize);
  setTabOrder(customize, close);

  connect(print, &QPushButton::clicked, this, &PlotWindow::printGraph);
  connect(customize, &QPushButton::clicked, this, &PlotWindow::customize);
  connect(close, &QPushButton::clicked, this, &QWidget::hide);

  CenterOnScreen(this);
}

void PlotWindow::printGraph() {
  m_graph->setDrawMode(Graph::kDrawPrint);
  QCoreApplication::processEvents();
}

void PlotWindow::customize() {
  PlotSetupDialog& setup = m_setupDialog();
  setup.setTarget(m_graph);
  setup.showTitles(m_graph->graphTitle(), m_graph->bottomTitle(), m_graph->leftTitle());
  m_setupRunner(setup);
}

void PlotWindow::closeEvent(QCloseEvent* event) {
  QDialog::closeEvent(event);
  if (event->isAccepted()) m_unloaded = true;
}

}  // namespace corvane
