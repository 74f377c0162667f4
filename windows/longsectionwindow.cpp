// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/longsectionwindow.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QShortcut>
#include <numeric>
#include <QTableWidget>
#include <QVBoxLayout>

#include "engine/format.h"
#include "engine/shape.h"
#include "messages/catalogue.h"
#include "windows/graphimage.h"
#include "windows/longsectionview.h"
#include "windows/saveimage.h"
#include "report/drawingpage.h"
#include "report/longsectiondrawing.h"
#include "widgets/panel3d.h"
#include "widgets/analysiswindow.h"
#include "widgets/messagebox.h"
#include "widgets/platform.h"
#include "widgets/printer.h"
#include "widgets/statushelp.h"
#include "widgets/twips.h"

namespace corvane {
namespace {

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

QStringList Headings(UnitSystem units) {
  const QString unit = Q(LengthUnit(units));
  return {QStringLiteral("Station, ") + unit,       QStringLiteral("Depth, ") + unit,
          QStringLiteral("Water Surface, ") + unit, QStringLiteral("Energy Line, ") + unit,
          QStringLiteral("Froude Number"),          QStringLiteral("Regime")};
}

// The same on two lines, for the table's narrow columns.
QStringList ShortHeadings(UnitSystem units) {
  const QString unit = Q(LengthUnit(units));
  return {QStringLiteral("Station\n") + unit,        QStringLiteral("Depth\n") + unit,
          QStringLiteral("Water\nSurface, ") + unit, QStringLiteral("Energy\nLine, ") + unit,
          QStringLiteral("Froude\nNumber"),          QStringLiteral("Regime")};
}

// Metres to the millimetre, feet to the hundredth; the Froude number as every window shows it.
QStringList Cells(const AnalysisRow& row, UnitSystem units) {
  const AnalysisRowTexts t = RowTexts(row);
  const auto m = [units](double v) { return Q(FormatMeasure(v, units)); };
  return {m(row.station), m(row.depth), m(row.surface), m(row.energyLine), Q(t.froude), Q(t.regime)};
}


}  // namespace

LongSectionWindow::LongSectionWindow(QWidget* parent, QPrinter& printer)
    : QDialog(parent),
      m_printer(printer),
      m_imageDialogRunner(&widgets::ExecFileDialog),
      m_printDialog(&widgets::ShowPrintDialog) {
  widgets::SetUpAnalysisWindow(this, QStringLiteral("frmLongSection"), QStringLiteral("Long Section"));

  m_longSection = new LongSectionView(this);
  m_longSection->setObjectName(QStringLiteral("picLongSection"));
  m_crossSection = new CrossSectionView(this);
  m_crossSection->setObjectName(QStringLiteral("picCrossSection"));
  makeTable();
  m_status = new widgets::Panel3D(this, widgets::Panel3D::Bevel::Inset);
  m_status->setObjectName(QStringLiteral("pnlStatusBar"));
  m_status->setCaptionPlace(widgets::Panel3D::CaptionPlace::Left);
  m_status->setFixedHeight(widgets::TwipsToPx(360));

  auto* lower = new QHBoxLayout;
  lower->setSpacing(widgets::TwipsToPx(120));
  lower->addWidget(m_table, 3);
  lower->addWidget(m_crossSection, 2);
  auto* layout = new QVBoxLayout(this);
  const int margin = widgets::TwipsToPx(120);
  layout->setSpacing(widgets::TwipsToPx(120));
  layout->addWidget(m_longSection, 5);
  layout->addLayout(lower, 4);
  layout->addLayout(makeButtons());
  layout->addWidget(m_status);
  layout->setContentsMargins(margin, margin, margin, widgets::TwipsToPx(30));
  describeParts();

  widgets::AddAnalysisKeys(this, [this] { if (m_compute) m_compute(); }, [this] { printSheet(); });
  // Small enough for a 1920 x 1080 screen at twice the scale, large enough for every heading.
  widgets::PrepareAnalysisWindow(this, widgets::TwipsSize(11400, 8400), widgets::TwipsSize(9600, 6900));
  showAnalysis(std::nullopt);
}

void LongSectionWindow::makeTable() {
  m_table = new QTableWidget(0, 6, this);
  m_table->setObjectName(QStringLiteral("grdStations"));
  m_table->setFont(widgets::SansSerifFont(false));
  m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_table->setSelectionMode(QAbstractItemView::SingleSelection);
  m_table->verticalHeader()->setVisible(false);
  m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  m_table->horizontalHeader()->setHighlightSections(false);
  m_table->setHorizontalHeaderLabels(ShortHeadings(UnitSystem::English));
  m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + widgets::TwipsToPx(75));
  m_table->setTabKeyNavigation(false);
  connect(m_table, &QTableWidget::currentCellChanged, this, [this](int tableRow, int, int, int) {
    const int row = rowOfTableRow(tableRow);
    if (row >= 0 && row != m_row) chooseRow(row);
  });
  auto* copyKey = new QShortcut(QKeySequence::Copy, m_table);
  copyKey->setContext(Qt::WidgetShortcut);
  connect(copyKey, &QShortcut::activated, this, &LongSectionWindow::copyTable);
}

QHBoxLayout* LongSectionWindow::makeButtons() {
  QHBoxLayout* row = widgets::NewButtonRow(this, {
      {&m_print, "cmdPrint", QStringLiteral("&Print..."), [this] { printSheet(); }},
      {&m_saveImage, "cmdSaveImage", QStringLiteral("Save &Image..."), [this] { saveImage(); }},
      {&m_copy, "cmdCopy", QStringLiteral("&Copy"), [this] { copyTable(); }},
      {&m_close, "cmdClose", QStringLiteral("Close"), [this] { close(); }},
  });
  setTabOrder(m_table, m_print);
  return row;
}

void LongSectionWindow::describeParts() {
  m_help = new widgets::StatusHelp([this](const QString& text) { m_status->setCaption(text); }, this);
  m_help->setHelp(m_longSection, "Long section: invert, water surface, normal and critical depth and energy "
                                 "line, flow from left to right.");
  m_help->setHelp(m_crossSection, "Cross-section of the chosen row to scale, with its water level and the "
                                  "normal and critical depths.");
  m_help->setHelp(m_table, "Choose a row to see its cross-section and its station.", /*withChildren=*/true);
  m_help->setHelp(m_print, "Prints the drawings and the table on one page.");
  m_help->setHelp(m_saveImage, "Saves the drawings as a PNG or SVG image.");
  m_help->setHelp(m_copy, "Copies the table with its headings, separated by tabs.");
  m_help->setHelp(m_close, "Closes the long section.");
}

void LongSectionWindow::showMessage(const Message& message) { widgets::ShowMessageBox(this, message); }

void LongSectionWindow::showAnalysis(std::optional<ProfileAnalysis> analysis, QStringList caseLines) {
  m_analysis = std::move(analysis);
  m_case = std::move(caseLines);
  m_row = 0;
  const int rows = m_analysis ? static_cast<int>(m_analysis->rows.size()) : 0;
  m_order.resize(static_cast<std::size_t>(rows));
  std::iota(m_order.begin(), m_order.end(), 0);
  std::stable_sort(m_order.begin(), m_order.end(), [this](int a, int b) {
    return m_analysis->rows[static_cast<std::size_t>(a)].station < m_analysis->rows[static_cast<std::size_t>(b)].station;
  });
  for (QPushButton* b : {m_print, m_saveImage, m_copy}) b->setEnabled(m_analysis.has_value());
  fillTable();
  chooseRow(0);
}

int LongSectionWindow::rowOfTableRow(int tableRow) const {
  if (tableRow < 0 || tableRow >= static_cast<int>(m_order.size())) return -1;
  return m_order[static_cast<std::size_t>(tableRow)];
}

void LongSectionWindow::fillTable() {
  const QSignalBlocker block(m_table);
  m_table->clearContents();
  m_table->setHorizontalHeaderLabels(ShortHeadings(m_analysis ? m_analysis->units : UnitSystem::English));
  m_table->setRowCount(static_cast<int>(m_order.size()));
  for (int r = 0; r < m_table->rowCount(); ++r) {
    const QStringList cells = Cells(m_analysis->rows[static_cast<std::size_t>(rowOfTableRow(r))], m_analysis->units);
    for (int c = 0; c < cells.size(); ++c) {
      auto* item = new QTableWidgetItem(cells[c]);
      item->setTextAlignment(Qt::AlignCenter);
      m_table->setItem(r, c, item);
    }
  }
}

void LongSectionWindow::chooseRow(int row) {
  if (!m_analysis) {
    m_longSection->setPicture(std::nullopt);
    m_crossSection->setPicture(std::nullopt);
    return;
  }
  const int rows = static_cast<int>(m_analysis->rows.size());
  if (row < 0 || row >= rows) return;
  m_row = row;
  m_longSection->setPicture(LongSectionOf(*m_analysis, row));
  m_crossSection->setPicture(CrossSectionOf(*m_analysis, row));
  const QSignalBlocker block(m_table);
  const int tableRow = static_cast<int>(std::find(m_order.begin(), m_order.end(), row) - m_order.begin());
  m_table->setCurrentCell(tableRow, 0);
  m_table->selectRow(tableRow);
}

QString LongSectionWindow::tableText() const {
  QString text = Headings(m_analysis ? m_analysis->units : UnitSystem::English).join(QLatin1Char('\t'));
  text += QLatin1Char('\n');
  for (int r = 0; r < static_cast<int>(m_order.size()); ++r)
    text += Cells(m_analysis->rows[static_cast<std::size_t>(rowOfTableRow(r))], m_analysis->units).join(QLatin1Char('\t')) +
            QLatin1Char('\n');
  return text;
}

void LongSectionWindow::copyTable() {
  if (!m_analysis) return;
  QApplication::clipboard()->setText(tableText());
}

void LongSectionWindow::printSheet() {
  if (!m_analysis) return;
  m_printer.setCopyCount(1);
  const std::optional<int> copies = m_printDialog(m_printer, this);
  if (!copies || !m_analysis) return;
  const LongSectionPicture longSection = LongSectionOf(*m_analysis, std::nullopt);
  const CrossSectionPicture crossSection = CrossSectionOf(*m_analysis, m_row);
  const PageHeading heading{QStringLiteral("LONG SECTION"), m_case};
  const QStringList foot = tableText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  const std::optional<Message> failure =
      widgets::PrintPages(m_printer, QStringLiteral("Long Section"), *copies, [&](QPainter& painter) {
        PaintDrawingPage(
            painter, WithinReportMargins(m_printer), heading,
            [&](QPainter& p, const QRectF& r) { PaintSheet(p, r, longSection, crossSection); }, foot);
      });
  if (failure) showMessage(*failure);
}

void LongSectionWindow::saveImage() {
  if (!m_analysis) return;
  const std::string error =
      SaveImageAs(this, m_lastImage, m_lastImage, m_imageDialogRunner, [this](const QString& name, ImageFormat format) {
        return WriteImageFile(
            name,
            [&] {
              return SheetImage(LongSectionOf(*m_analysis, std::nullopt), CrossSectionOf(*m_analysis, m_row),
                                kSheetImageSize, format);
            },
            "The drawing could not be made into an image.");
      });
  if (!error.empty()) showMessage(WithSystemText(MessageId::ExportError, error));
}

}  // namespace corvane
