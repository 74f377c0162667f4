// SPDX-License-Identifier: GPL-3.0-or-later
#include "hydraulics/ratingwindow.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

#include "hydraulics/drawing.h"
#include "hydraulics/ratinggraph.h"
#include "engine/boxread.h"
#include "files/qt/qsavefile.h"
#include "messages/catalogue.h"
#include "widgets/inputbox.h"
#include "widgets/messagebox.h"
#include "widgets/platform.h"
#include "widgets/printer.h"
#include "widgets/statushelp.h"
#include "widgets/twips.h"

namespace corvane::hydraulics {
namespace {

// Takes the length from the view, so the text needs no terminating null; the bytes are read as
// UTF-8.
QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

}  // namespace

QString DefaultFrom(const std::string& text) {
  const double q = ReadBoxNumber(text).value_or(0);
  return q > 0 && std::isfinite(q) ? Q(DischargeText(q / 10)) : QString();
}

QString DefaultTo(const std::string& text) {
  const double q = ReadBoxNumber(text).value_or(0);
  return q > 0 && std::isfinite(q) ? Q(DischargeText(q * 2)) : QString();
}

RatingWindow::RatingWindow(QWidget* parent, QPrinter& printer, ChannelProblem channel,
                           std::string channelTitle)
    : QDialog(parent),
      m_printer(printer),
      m_channel(channel),
      m_title(std::move(channelTitle)),
      m_dialogRunner(&widgets::ExecFileDialog) {
  setObjectName(QStringLiteral("frmRating"));
  setWindowTitle(QStringLiteral("Rating Curve"));
  setFont(widgets::SansSerifFont());
  resize(widgets::TwipsSize(10800, 9900));

  auto* layout = new QVBoxLayout(this);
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
    return b;
  };
  m_from = box("txtFrom", QStringLiteral("&From"), decimal);
  m_to = box("txtTo", QStringLiteral("&To"), decimal);
  m_steps = box("txtSteps", QStringLiteral("&Steps"),
                new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), this));
  QPushButton* calc = widgets::NewButton(this, "cmdCalculate", QStringLiteral("C&alculate"), inputs);
  layout->addLayout(inputs);

  m_graph = new DrawingView(this);
  m_graph->setObjectName(QStringLiteral("grfRating"));
  m_graph->setMinimumHeight(widgets::TwipsToPx(4200));
  layout->addWidget(m_graph, 3);

  m_table = new QTableWidget(0, 8, this);
  m_table->setObjectName(QStringLiteral("grdRating"));
  QStringList headings;
  for (std::string_view h : kRatingHeadings) headings << Q(h);
  m_table->setHorizontalHeaderLabels(headings);
  m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_table->verticalHeader()->setVisible(false);
  m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  layout->addWidget(m_table, 2);

  auto* buttons = new QHBoxLayout;
  const auto button = [&](const char* name, const QString& caption) {
    return widgets::NewButton(this, name, caption, buttons);
  };
  QPushButton* print = button("cmdPrint", QStringLiteral("&Print"));
  QPushButton* image = button("cmdSaveImage", QStringLiteral("Save &Image..."));
  QPushButton* csv = button("cmdExportCsv", QStringLiteral("&Export CSV..."));
  QPushButton* copy = button("cmdCopy", QStringLiteral("C&opy"));
  QPushButton* close = button("cmdClose", QStringLiteral("Close"));
  layout->addLayout(buttons);

  connect(calc, &QPushButton::clicked, this, &RatingWindow::calculate);
  connect(print, &QPushButton::clicked, this, &RatingWindow::printCurve);
  connect(image, &QPushButton::clicked, this, &RatingWindow::saveImage);
  connect(csv, &QPushButton::clicked, this, &RatingWindow::exportCsv);
  connect(copy, &QPushButton::clicked, this, &RatingWindow::copyTable);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);

  m_help = widgets::AddStatusLine(this, layout, m_status);
  const auto help = [this](QWidget* w, const char* text, bool children = false) { m_help->setHelp(w, text, children); };
  help(m_from, "The smallest discharge of the curve.");
  help(m_to, "The largest discharge of the curve.");
  help(m_steps, "How many equal steps lie between From and To (1 to 1000).");
  help(calc, "Calculate the normal and critical depths for the discharges.");
  help(m_graph, "Normal and critical depth against discharge.");
  help(m_table, "The depths that Compute shows for each discharge.", true);
  help(print, "Print the graph and the table on one page.");
  help(image, "Save the graph as a PNG or SVG image.");
  help(csv, "Save the table as a CSV file.");
  help(copy, "Copy the table to the clipboard.");
  help(close, "Close the rating curve.");

  widgets::MakeDialog3D(this);
  widgets::CenterForm(this);
  m_from->setFocus();
}

void RatingWindow::showMessage(const Message& message) { widgets::ShowMessageBox(this, message); }

QString RatingWindow::statusText() const { return m_status->text(); }

void RatingWindow::setRange(const QString& from, const QString& to, const QString& steps) {
  m_from->setText(from);
  m_to->setText(to);
  m_steps->setText(steps);
}

bool RatingWindow::calculate() {
  RatingOutcome out = ComputeRating(m_channel, m_from->text().toStdString(), m_to->text().toStdString(),
                                    m_steps->text().toStdString());
  if (out.refusal) {
    showMessage(*out.refusal);
    return false;
  }
  m_curve = std::move(out.curve);
  showCurve();
  return true;
}

void RatingWindow::showCurve() {
  m_graph->setDrawing([curve = m_curve](QPainter& p, const QRectF& r) { DrawRatingGraph(p, r, curve); });
  m_table->setRowCount(static_cast<int>(m_curve.rows.size()));
  for (int i = 0; i < m_table->rowCount(); ++i) {
    const auto cells = RatingCells(m_curve.rows[static_cast<std::size_t>(i)]);
    for (int c = 0; c < 8; ++c) {
      auto* item = new QTableWidgetItem(Q(cells[static_cast<std::size_t>(c)]));
      item->setTextAlignment(Qt::AlignCenter);
      m_table->setItem(i, c, item);
    }
  }
}

void RatingWindow::printCurve() {
  if (m_curve.rows.empty()) return;
  widgets::AdoptQueuePageSize(m_printer);
  const ChannelProblem& c = m_channel;
  QStringList head{ChannelLine(m_title, c)};
  // The table under the graph as far as the page holds it.
  const std::string table = RatingTable(m_curve, '\t', "\n", false);
  const QStringList foot = Q(table).split('\n', Qt::SkipEmptyParts);
  QCoreApplication::processEvents();
  const RatingCurve curve = m_curve;
  if (!PrintDrawingPage(m_printer, QStringLiteral("Rating Curve"), QStringLiteral("RATING CURVE"), head,
                        [&curve](QPainter& p, const QRectF& r) { DrawRatingGraph(p, r, curve); }, foot))
    showMessage(WithSystemText(MessageId::PrintError, widgets::PrinterStartFailureText(m_printer).toStdString()));
}

void RatingWindow::saveImage() {
  if (m_curve.rows.empty()) return;
  // The window passes itself a second time as the message sink, so a message sent there appears in
  // front of it through showMessage.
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
  // Remembered before the file is written, so the next export passes this name to the file dialog
  // even if the write fails.
  m_lastCsv = name;
  // The file is built from the curve by RatingTable, not from the screen's cells, with commas and
  // CR LF line ends. An empty string back means success; any other text is the reason, shown after
  // the lead text of ExportError.
  const std::string error = WriteFileWithQSaveFile(name, RatingTable(m_curve, ',', "\r\n", true));
  if (!error.empty()) showMessage(WithSystemText(MessageId::ExportError, error));
}

void RatingWindow::copyTable() {
  if (m_curve.rows.empty()) return;
  QApplication::clipboard()->setText(Q(RatingTable(m_curve, '\t', "\n", false)));
}

}  // namespace corvane::hydraulics
