// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/plotwindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QPushButton>

#include "messages/catalogue.h"
#include "windows/graph.h"
#include "windows/graphimage.h"
#include "windows/plotsetupdialog.h"
#include "windows/saveimage.h"
#include "widgets/filedialog.h"
#include "widgets/platform.h"
#include "widgets/twips.h"

namespace corvane {

PlotWindow::PlotWindow(QWidget* parent, QPrinter& printer, std::function<PlotSetupDialog&()> setupDialog)
    : QDialog(parent),
      m_printer(printer),
      m_setupDialog(std::move(setupDialog)),
      m_imageDialogRunner(&widgets::ExecFileDialog) {
  setObjectName(QStringLiteral("frmPlot"));
  setWindowTitle(QStringLiteral("Water Surface Profile"));
  resize(widgets::TwipsSize(8550, 5385));
  setFont(widgets::SansSerifFont());

  auto* back = new QFrame(this);
  back->setObjectName(QStringLiteral("pnlPlotBack"));
  back->setFrameStyle(QFrame::Panel | QFrame::Raised);
  back->setLineWidth(1);
  widgets::PlaceTwips(back, 120, 120, 8295, 4695);

  m_graph = new Graph(back);
  m_graph->setObjectName(QStringLiteral("grfPlot"));
  widgets::PlaceTwips(m_graph, 15, 15, 8265, 4665);

  const auto button = [this](const char* name, const QString& caption, int left) {
    QPushButton* b = widgets::NewButton(this, name, caption);
    widgets::PlaceTwips(b, left, 4920, 1215, 375);
    return b;
  };
  // The four in a row on the designed spacing (1440 twips), the row centred under the graph's
  // panel (120 to 8415); the window keeps its size.
  QPushButton* print = button("cmdPrint", QStringLiteral("Print"), 1500);
  QPushButton* customize = button("cmdCustomize", QStringLiteral("Customize"), 2940);
  QPushButton* close = button("cmdClose", QStringLiteral("Close"), 4380);
  QPushButton* saveImage = button("cmdSaveImage", QStringLiteral("Save Image"), 5820);
  setTabOrder(m_graph, print);
  setTabOrder(print, customize);
  setTabOrder(customize, close);
  setTabOrder(close, saveImage);

  connect(print, &QPushButton::clicked, this, &PlotWindow::printGraph);
  connect(customize, &QPushButton::clicked, this, &PlotWindow::customize);
  connect(close, &QPushButton::clicked, this, &QWidget::hide);
  connect(saveImage, &QPushButton::clicked, this, &PlotWindow::saveImage);

  widgets::MakeDialog3D(this);
  widgets::CenterForm(this);
}

void PlotWindow::printGraph() {
  m_graph->print(m_printer);
  QCoreApplication::processEvents();
}

void PlotWindow::customize() {
  PlotSetupDialog& setup = m_setupDialog();
  setup.setApply([this](const PlotSettings& settings) { ApplyPlotSettings(settings, *m_graph, m_printer); });
  const GraphPicture& picture = m_graph->picture();
  setup.showTitles(picture.title, picture.bottomTitle, picture.leftTitle);
  m_setupRunner(setup);
}

void PlotWindow::saveImage() {
  const QString proposed =
      !m_lastImage.isEmpty() || !m_imageProposal ? m_lastImage : m_imageProposal(QStringLiteral("png"));
  const std::string error =
      SaveImageAs(this, m_lastImage, proposed, m_imageDialogRunner, [this](const QString& name, ImageFormat format) {
        QCoreApplication::processEvents();
        return SaveGraphImage(*m_graph, name, format);
      });
  if (!error.empty() && m_messages) m_messages->showMessage(WithSystemText(MessageId::ExportError, error));
}

void PlotWindow::closeEvent(QCloseEvent* event) {
  QDialog::closeEvent(event);
  if (event->isAccepted()) m_unloaded = true;
}

}  // namespace corvane
