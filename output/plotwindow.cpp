/*
 * Builds the plot dialog around a graph and turns its buttons into work on that graph. Printing
 * puts the graph into its print mode, customizing points the setup dialog at it, and saving asks
 * for a name and writes the picture as PNG or SVG. The setup dialog is fetched through a callback
 * at each use, so no pointer to it is kept here. The Close button hides the window, while an
 * accepted close event marks it as unloaded for its owner.
 */
#include "output/plotwindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFrame>
#include <QPushButton>

#include "messages/catalogue.h"
#include "ui/platform.h"
#include "ui/twips.h"
#include "output/graph.h"
#include "output/graphimage.h"
#include "output/plotsetupdialog.h"

namespace corvane {

PlotWindow::PlotWindow(QWidget* parent, QPrinter& printer, std::function<PlotSetupDialog&()> setupDialog)
    : QDialog(parent),
      m_setupDialog(std::move(setupDialog)),
      m_imageDialogRunner([](QFileDialog& dialog) { return dialog.exec() == QDialog::Accepted; }) {
  setObjectName(QStringLiteral("frmPlot"));
  setWindowTitle(QStringLiteral("Water Surface Profile"));
  resize(ui::TwipsSize(8550, 5385));
  setFont(ui::SansSerifFont());

  auto* back = new QFrame(this);
  back->setObjectName(QStringLiteral("pnlPlotBack"));
  back->setFrameStyle(QFrame::Panel | QFrame::Raised);
  back->setLineWidth(1);
  ui::PlaceTwips(back, 120, 120, 8295, 4695);

  m_graph = new Graph(back);
  m_graph->setObjectName(QStringLiteral("grfPlot"));
  m_graph->setPrinter(&printer);
  // Fifteen twips are one pixel at 96 dpi (15 / 1440 x 96), so the graph, 30 twips smaller each
  // way than its panel, leaves the one-pixel bevel showing all round.
  ui::PlaceTwips(m_graph, 15, 15, 8265, 4665);

  const auto button = [this](const char* name, const QString& caption, int left) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter could then press one
    // of them.
    b->setAutoDefault(false);
    ui::PlaceTwips(b, left, 4920, 1215, 375);
    return b;
  };
  // The left edges step by 1440 twips, which leaves 225 between buttons 1215 wide.
  QPushButton* print = button("cmdPrint", QStringLiteral("Print"), 2280);
  QPushButton* customize = button("cmdCustomize", QStringLiteral("Customize"), 3720);
  QPushButton* close = button("cmdClose", QStringLiteral("Close"), 5160);
  // Right of the three, on their spacing; the window keeps its size.
  QPushButton* saveImage = button("cmdSaveImage", QStringLiteral("Save Image"), 6600);
  setTabOrder(m_graph, print);
  setTabOrder(print, customize);
  setTabOrder(customize, close);
  setTabOrder(close, saveImage);

  connect(print, &QPushButton::clicked, this, &PlotWindow::printGraph);
  connect(customize, &QPushButton::clicked, this, &PlotWindow::customize);
  connect(close, &QPushButton::clicked, this, &QWidget::hide);
  connect(saveImage, &QPushButton::clicked, this, &PlotWindow::saveImage);

  ui::MakeDialog3D(this);
  ui::CenterForm(this);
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

void PlotWindow::saveImage() {
  static const QString kPng = QStringLiteral("PNG Image (*.png)");
  static const QString kSvg = QStringLiteral("SVG Image (*.svg)");
  QString name;
  QString filter = kPng;
  {
    // The inner block ends the dialog's life before events run and the graph is drawn; name and
    // filter carry the choice out of it.
    QFileDialog dialog(this);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setWindowTitle(QStringLiteral("Save Image"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({kPng, kSvg});
    // A first save, or a last name ending in PNG, stays on the first filter, which is PNG.
    if (ImageFormatOf(m_lastImage) == ImageFormat::Svg) dialog.selectNameFilter(kSvg);
    dialog.setDefaultSuffix(dialog.selectedNameFilter() == kSvg ? QStringLiteral("svg") : QStringLiteral("png"));
    // Keeps the suffix in step while the dialog is open, so that its question about an existing
    // file concerns the completed name: with SVG chosen, a typed plot is checked as plot.svg.
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& chosen) {
      dialog.setDefaultSuffix(chosen == kSvg ? QStringLiteral("svg") : QStringLiteral("png"));
    });
    if (!m_lastImage.isEmpty()) dialog.selectFile(m_lastImage);
    if (!m_imageDialogRunner || !m_imageDialogRunner(dialog)) return;
    // The type chosen last decides the suffix of a bare name, however it was chosen.
    dialog.setDefaultSuffix(dialog.selectedNameFilter() == kSvg ? QStringLiteral("svg") : QStringLiteral("png"));
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.front().isEmpty()) return;
    name = chosen.front();
    filter = dialog.selectedNameFilter();
  }
  auto format = ImageFormatOf(name);
  if (!format) {
    // Neither suffix (the dialog adds one only to a name without any): the chosen type's.
    format = filter == kSvg ? ImageFormat::Svg : ImageFormat::Png;
    name += *format == ImageFormat::Svg ? QStringLiteral(".svg") : QStringLiteral(".png");
  }
  // Remembered before the write and with any added suffix, so a failed save proposes the same name
  // and type again.
  m_lastImage = name;
  QCoreApplication::processEvents();
  const std::string error = SaveGraphImage(*m_graph, name, *format);
  if (!error.empty() && m_messages) m_messages->showMessage(WithSystemText(MessageId::ExportError, error));
}

void PlotWindow::closeEvent(QCloseEvent* event) {
  QDialog::closeEvent(event);
  // The base class decides first; a refused close must not make the owner discard the window.
  if (event->isAccepted()) m_unloaded = true;
}

}  // namespace corvane
