// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/plotwindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include "messages/catalogue.h"
#include "report/drawingpage.h"
#include "windows/graph.h"
#include "windows/graphimage.h"
#include "windows/plotsetupdialog.h"
#include "windows/saveimage.h"
#include "widgets/analysiswindow.h"
#include "widgets/filedialog.h"
#include "widgets/platform.h"
#include "widgets/statushelp.h"
#include "widgets/twips.h"

namespace corvane {

PlotWindow::PlotWindow(QWidget* parent, QPrinter& printer, std::function<PlotSetupDialog&()> setupDialog)
    : QDialog(parent),
      m_printer(printer),
      m_setupDialog(std::move(setupDialog)),
      m_imageDialogRunner(&widgets::ExecFileDialog),
      m_printDialog(&widgets::ShowPrintDialog) {
  widgets::SetUpAnalysisWindow(this, QStringLiteral("frmPlot"), QStringLiteral("Water Surface Profile"));

  auto* back = new QFrame(this);
  back->setObjectName(QStringLiteral("pnlPlotBack"));
  back->setFrameStyle(QFrame::Panel | QFrame::Raised);
  back->setLineWidth(1);
  m_graph = new Graph(back);
  m_graph->setObjectName(QStringLiteral("grfPlot"));
  auto* inBack = new QVBoxLayout(back);
  inBack->setContentsMargins(1, 1, 1, 1);
  inBack->addWidget(m_graph);

  auto* layout = new QVBoxLayout(this);
  const int margin = widgets::TwipsToPx(120);
  layout->setContentsMargins(margin, margin, margin, widgets::TwipsToPx(30));
  layout->setSpacing(widgets::TwipsToPx(105));
  layout->addWidget(back, 1);
  layout->addLayout(widgets::NewButtonRow(this, {
      {&m_print, "cmdPrint", QStringLiteral("&Print..."), [this] { printGraph(); }},
      {&m_customize, "cmdCustomize", QStringLiteral("&Customize..."), [this] { customize(); }},
      {&m_saveImage, "cmdSaveImage", QStringLiteral("Save &Image..."), [this] { saveImage(); }},
      {&m_close, "cmdClose", QStringLiteral("Close"), [this] { hide(); }},
  }));
  setTabOrder(m_graph, m_print);
  m_help = widgets::AddStatusLine(this, layout, m_status);
  describeParts();

  widgets::AddAnalysisKeys(this, [this] { if (m_compute) m_compute(); }, [this] { printGraph(); });
  // The designed size to start with, and room for the buttons and a readable graph at least.
  widgets::PrepareAnalysisWindow(this, widgets::TwipsSize(8550, 5385 + 360), widgets::TwipsSize(6600, 4200));
}

void PlotWindow::describeParts() {
  const auto help = [this](QWidget* w, const char* text) { m_help->setHelp(w, text, true); };
  help(m_graph, "Depth, energy, area, velocity and top width along the channel, as the grid shows them.");
  help(m_print, "Prints the graph on a page headed by the case.");
  help(m_customize, "Changes the titles, the graph and line styles and the page orientation.");
  help(m_saveImage, "Saves the graph as a PNG or SVG image.");
  help(m_close, "Closes the plot; its settings stay for the next plot.");
}

void PlotWindow::setCase(QStringList caseLines, const QString& note) {
  m_case = std::move(caseLines);
  for (QPushButton* b : {m_print, m_saveImage}) b->setEnabled(!m_case.isEmpty());
  m_status->setText(note);
}

void PlotWindow::printGraph() {
  if (m_case.isEmpty()) return;
  m_printer.setCopyCount(1);
  const std::optional<int> copies = m_printDialog(m_printer, this);
  if (!copies || m_case.isEmpty()) return;
  QCoreApplication::processEvents();
  const PageHeading heading{QStringLiteral("WATER SURFACE PROFILE"), m_case};
  const std::optional<Message> failure =
      widgets::PrintPages(m_printer, QStringLiteral("Water Surface Profile"), *copies, [&](QPainter& painter) {
        PaintDrawingPage(
            painter, WithinReportMargins(m_printer), heading,
            [this](QPainter& p, const QRectF& r) { m_graph->paint(p, r); }, {});
      });
  if (failure && m_messages) m_messages->showMessage(*failure);
}

void PlotWindow::customize() {
  PlotSetupDialog& setup = m_setupDialog();
  // On top of this window rather than of the main window behind it.
  if (setup.parentWidget() != this) setup.setParent(this, setup.windowFlags());
  setup.setApply([this](const PlotSettings& settings) { ApplyPlotSettings(settings, *m_graph, m_printer); });
  const GraphPicture& picture = m_graph->picture();
  setup.showTitles(picture.title, picture.bottomTitle, picture.leftTitle);
  m_setupRunner(setup);
}

void PlotWindow::saveImage() {
  if (m_case.isEmpty()) return;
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
