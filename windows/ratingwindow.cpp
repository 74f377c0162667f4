// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/ratingwindow.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QKeyEvent>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

#include "engine/format.h"
#include "engine/texts.h"
#include "files/qt/qsavefile.h"
#include "windows/drawing.h"
#include "windows/ratinggraph.h"
#include "messages/catalogue.h"
#include "report/drawingpage.h"
#include "widgets/analysiswindow.h"
#include "widgets/inputbox.h"
#include "widgets/messagebox.h"
#include "widgets/platform.h"
#include "widgets/statushelp.h"
#include "widgets/twips.h"

namespace corvane::windows {
namespace {

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

constexpr int kColumns = 8;

// A row as the screen shows it: the discharge as "0.00" like every other number; in SI units
// metres (and square metres, cubic metres a second) to the thousandth, from the row's values.
QStringList ScreenCells(const RatingRow& row, UnitSystem units) {
  const auto cells = RatingCells(row);
  QStringList out;
  for (const std::string& cell : cells) out << Q(cell);
  out[0] = Q(FormatMeasure(static_cast<double>(row.dischargeValue), units));
  if (units == UnitSystem::SI) {
    const std::optional<float> values[] = {row.normalDepth, row.normalArea, row.criticalDepth, row.criticalArea,
                                           row.velocity};
    for (int i = 0; i < 5; ++i)
      if (values[i] && out[i + 1] != QStringLiteral("----")) out[i + 1] = Q(FormatMeasure(*values[i], units));
  }
  return out;
}

// The table's headings on two lines: the name over its unit.
QStringList TableHeadings(UnitSystem units) {
  QStringList out;
  for (const std::string& h : RatingHeadings(units)) out << Q(h).replace(QStringLiteral(", "), QStringLiteral("\n"));
  return out;
}

}  // namespace

RatingWindow::RatingWindow(QWidget* parent, QPrinter& printer)
    : QDialog(parent),
      m_printer(printer),
      m_dialogRunner(&widgets::ExecFileDialog),
      m_printDialog(&widgets::ShowPrintDialog) {
  widgets::SetUpAnalysisWindow(this, QStringLiteral("frmRating"), QStringLiteral("Rating Curve"));

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(makeInputs());
  m_graph = new DrawingView(this);
  m_graph->setObjectName(QStringLiteral("grfRating"));
  m_graph->setMinimumHeight(widgets::TwipsToPx(1800));
  layout->addWidget(m_graph, 3);
  makeTable();
  layout->addWidget(m_table, 2);
  layout->addLayout(makeButtons());
  m_help = widgets::AddStatusLine(this, layout, m_status);
  describeParts();

  setTabOrder(m_from, m_to);
  setTabOrder(m_to, m_steps);
  setTabOrder(m_steps, m_calculate);
  setTabOrder(m_calculate, m_table);
  setTabOrder(m_table, m_print);
  widgets::AddAnalysisKeys(this, [this] { if (m_compute) m_compute(); }, [this] { printCurve(); });
  widgets::PrepareAnalysisWindow(this, widgets::TwipsSize(10800, 9900), widgets::TwipsSize(7800, 6600));
  m_from->setFocus();
}

QHBoxLayout* RatingWindow::makeInputs() {
  auto* inputs = new QHBoxLayout;
  const auto decimal = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*\\.?[0-9]*")), this);
  auto box = [&](const char* name, const QString& caption, QValidator* validator) {
    auto* label = new QLabel(caption, this);
    auto* b = new widgets::InputBox(40, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setValidator(validator);
    b->setMaxLength(40);
    label->setBuddy(b);
    inputs->addWidget(label);
    inputs->addWidget(b, 1);
    connect(b, &widgets::InputBox::enterPressed, this, &RatingWindow::calculate);
    connect(b, &QLineEdit::textEdited, this, [this] {
      m_typed = !(m_from->text().isEmpty() && m_to->text().isEmpty() && m_steps->text().isEmpty());
    });
    return b;
  };
  m_from = box("txtFrom", QStringLiteral("&From"), decimal);
  m_to = box("txtTo", QStringLiteral("&To"), decimal);
  m_steps = box("txtSteps", QStringLiteral("&Steps"),
                new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), this));
  m_calculate = widgets::NewButton(this, "cmdCalculate", QStringLiteral("C&alculate"), inputs);
  connect(m_calculate, &QPushButton::clicked, this, &RatingWindow::calculate);
  return inputs;
}

void RatingWindow::makeTable() {
  m_table = new QTableWidget(0, kColumns, this);
  m_table->setObjectName(QStringLiteral("grdRating"));
  m_table->setHorizontalHeaderLabels(TableHeadings(UnitSystem::English));
  m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_table->verticalHeader()->setVisible(false);
  m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + widgets::TwipsToPx(75));
  m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  // The message as long as it is: the table scrolls sideways rather than cut it.
  m_table->horizontalHeader()->setSectionResizeMode(kColumns - 1, QHeaderView::ResizeToContents);
  m_table->setMinimumHeight(widgets::TwipsToPx(1200));
  // Tab goes on to the buttons; the arrows move within the table.
  m_table->setTabKeyNavigation(false);
  // Ctrl+C copies what the Copy button does, the whole table with its headings, rather than the
  // table's own copy of the current cell.
  m_table->installEventFilter(this);
}

QHBoxLayout* RatingWindow::makeButtons() {
  return widgets::NewButtonRow(this, {
      {&m_print, "cmdPrint", QStringLiteral("&Print..."), [this] { printCurve(); }},
      {&m_image, "cmdSaveImage", QStringLiteral("Save &Image..."), [this] { saveImage(); }},
      {&m_csv, "cmdExportCsv", QStringLiteral("&Export CSV..."), [this] { exportCsv(); }},
      {&m_copy, "cmdCopy", QStringLiteral("&Copy"), [this] { copyTable(); }},
      {&m_close, "cmdClose", QStringLiteral("Close"), [this] { reject(); }},
  });
}

void RatingWindow::describeParts() {
  const auto help = [this](QWidget* w, const char* text, bool children = false) { m_help->setHelp(w, text, children); };
  help(m_from, "The smallest discharge of the curve.");
  help(m_to, "The largest discharge of the curve.");
  help(m_steps, "How many equal steps lie between From and To (1 to 1000).");
  help(m_calculate, "Calculate the normal and critical depths for the discharges.");
  help(m_graph, "Normal and critical depth against discharge.");
  help(m_table, "The depths that Compute shows for each discharge.", true);
  help(m_print, "Print the graph and the table on one page.");
  help(m_image, "Save the graph as a PNG or SVG image.");
  help(m_csv, "Save the table as a CSV file.");
  help(m_copy, "Copy the table to the clipboard.");
  help(m_close, "Close the rating curve.");
}

bool RatingWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_table && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
    copyTable();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void RatingWindow::showMessage(const Message& message) { widgets::ShowMessageBox(this, message); }

void RatingWindow::setChannel(const ChannelProblem& channel, const std::string& title) {
  m_channel = channel;
  m_title = title;
}

void RatingWindow::setRange(const QString& from, const QString& to, const QString& steps) {
  m_from->setText(from);
  m_to->setText(to);
  m_steps->setText(steps);
}

void RatingWindow::offerRange(const QString& from, const QString& to, const QString& steps) {
  if (!m_typed) setRange(from, to, steps);
}

bool RatingWindow::calculate() {
  RatingOutcome out = ComputeRating(m_channel, m_from->text().toStdString(), m_to->text().toStdString(),
                                    m_steps->text().toStdString());
  if (out.refusal) {
    // A curve for other boxes would pass for the answer to these: none is shown.
    showNoCurve(*out.refusal);
    showMessage(*out.refusal);
    return false;
  }
  m_curve = std::move(out.curve);
  m_curveTitle = m_title;
  showCurve();
  return true;
}

void RatingWindow::showNoCurve(const Message& refusal) {
  m_curve = RatingCurve{};
  m_curve.channel = m_channel;
  showCurve();
  m_graph->setNote(QStringLiteral("No curve: ") + Q(refusal.title) + QStringLiteral(".\n") +
                   Q(refusal.text).replace(QLatin1Char('\r'), QLatin1Char('\n')));
}

void RatingWindow::follow(const ChannelProblem& channel, const std::string& title,
                          const std::optional<Message>& refusal) {
  setChannel(channel, title);
  RatingOutcome out;
  if (refusal) out.refusal = refusal;
  else out = ComputeRating(m_channel, m_from->text().toStdString(), m_to->text().toStdString(),
                           m_steps->text().toStdString());
  if (out.refusal) return showNoCurve(*out.refusal);
  m_curve = std::move(out.curve);
  m_curveTitle = m_title;
  showCurve();
}

void RatingWindow::showCurve() {
  if (m_curve.rows.empty()) m_graph->setDrawing({});
  else m_graph->setDrawing([curve = m_curve](QPainter& p, const QRectF& r) { DrawRatingGraph(p, r, curve); });
  m_graph->setNote(QString());
  m_table->setHorizontalHeaderLabels(TableHeadings(m_curve.channel.units));
  m_table->setRowCount(static_cast<int>(m_curve.rows.size()));
  for (int i = 0; i < m_table->rowCount(); ++i) {
    const QStringList cells = ScreenCells(m_curve.rows[static_cast<std::size_t>(i)], m_curve.channel.units);
    for (int c = 0; c < kColumns; ++c) {
      auto* item = new QTableWidgetItem(cells[c]);
      item->setTextAlignment(Qt::AlignCenter);
      if (c == kColumns - 1 && !cells[c].isEmpty()) {
        // The whole message, as a compute would show it, where the column is narrow.
        const Message* m = RatingRowMessage(m_curve.rows[static_cast<std::size_t>(i)]);
        item->setToolTip(m ? Q(m->title) + QStringLiteral(": ") + Q(m->text).replace(QLatin1Char('\r'), QLatin1Char(' '))
                           : cells[c]);
      }
      m_table->setItem(i, c, item);
    }
  }
  for (QPushButton* b : {m_print, m_image, m_csv, m_copy}) b->setEnabled(!m_curve.rows.empty());
}

QStringList RatingWindow::tableLines() const {
  QStringList lines;
  QStringList headings;
  for (const std::string& h : RatingHeadings(m_curve.channel.units)) headings << Q(h);
  lines << headings.join(QLatin1Char('\t'));
  for (const RatingRow& row : m_curve.rows) lines << ScreenCells(row, m_curve.channel.units).join(QLatin1Char('\t'));
  return lines;
}

void RatingWindow::printCurve() {
  if (m_curve.rows.empty()) return;
  m_printer.setCopyCount(1);
  const std::optional<int> copies = m_printDialog(m_printer, this);
  if (!copies) return;
  QCoreApplication::processEvents();
  const RatingCurve& c = m_curve;
  PageHeading heading{QStringLiteral("RATING CURVE"), CaseLines(m_curveTitle, c.channel, false)};
  const QString q = QLatin1Char(' ') + Q(DischargeUnit(c.channel.units));
  heading.lines << QStringLiteral("Discharges from ") + m_table->item(0, 0)->text() + q + QStringLiteral(" to ") +
                       m_table->item(m_table->rowCount() - 1, 0)->text() + q + QStringLiteral(" in ") +
                       QString::number(c.rows.size() - 1) + QStringLiteral(" steps");
  const QStringList foot = tableLines();
  const std::optional<Message> failure =
      widgets::PrintPages(m_printer, QStringLiteral("Rating Curve"), *copies, [&](QPainter& painter) {
        PaintDrawingPage(painter, WithinReportMargins(m_printer), heading,
                         [&c](QPainter& p, const QRectF& r) { DrawRatingGraph(p, r, c); }, foot);
      });
  if (failure) showMessage(*failure);
}

void RatingWindow::saveImage() {
  if (m_curve.rows.empty()) return;
  SaveDrawingImage(this, *m_graph, QStringLiteral("Rating Curve"), m_lastImage, m_dialogRunner, *this);
}

void RatingWindow::exportCsv() {
  if (m_curve.rows.empty()) return;
  const QString filter = QStringLiteral("CSV File (*.csv)");
  const widgets::FileDialogOptions options{QStringLiteral("Export CSV"), true, {filter}, {QStringLiteral("csv")}, 0};
  const widgets::FileChoice choice = widgets::ChooseFileName(this, options, m_lastCsv, m_dialogRunner);
  if (choice.name.isEmpty()) return;
  QString name = choice.name;
  if (!name.contains('.')) name += QStringLiteral(".csv");
  m_lastCsv = name;
  const std::string error = WriteFileWithQSaveFile(name, RatingTable(m_curve, ',', "\r\n", true));
  if (!error.empty()) showMessage(WithSystemText(MessageId::ExportError, error));
}

void RatingWindow::copyTable() {
  if (m_curve.rows.empty()) return;
  QApplication::clipboard()->setText(tableLines().join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

}  // namespace corvane::windows
