// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/jumpwindow.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QVBoxLayout>

#include "engine/format.h"
#include "engine/texts.h"
#include "windows/drawing.h"
#include "windows/jumpsection.h"
#include "messages/catalogue.h"
#include "files/reportlines.h"
#include "report/drawingpage.h"
#include "widgets/analysiswindow.h"
#include "widgets/inputbox.h"
#include "widgets/messagebox.h"
#include "widgets/platform.h"
#include "widgets/statushelp.h"
#include "widgets/twips.h"

namespace corvane::windows {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

QString MessageLines(const Message& m) { return Q(m.text).replace(QLatin1Char('\r'), QLatin1Char('\n')); }

}  // namespace

JumpWindow::JumpWindow(QWidget* parent, QPrinter& printer)
    : QDialog(parent),
      m_printer(printer),
      m_dialogRunner(&widgets::ExecFileDialog),
      m_printDialog(&widgets::ShowPrintDialog) {
  widgets::SetUpAnalysisWindow(this, QStringLiteral("frmJump"), QStringLiteral("Hydraulic Jump"));

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(makeInputs());
  m_section = new DrawingView(this);
  m_section->setObjectName(QStringLiteral("grfJump"));
  m_section->setMinimumHeight(widgets::TwipsToPx(1800));
  layout->addWidget(m_section, 1);

  // The outcome scrolls within its panel rather than push the window's layout beyond what a small
  // screen holds (the window is then smaller than its parts, and they would overlap).
  m_outcome = new QLabel;
  m_outcome->setObjectName(QStringLiteral("lblOutcome"));
  m_outcome->setTextInteractionFlags(Qt::TextSelectableByMouse);
  m_outcome->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  m_outcome->setWordWrap(true);
  m_outcome->setMargin(widgets::TwipsToPx(45));
  auto* outcomePanel = new QScrollArea(this);
  outcomePanel->setObjectName(QStringLiteral("pnlOutcome"));
  outcomePanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  outcomePanel->setWidgetResizable(true);
  outcomePanel->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  outcomePanel->setWidget(m_outcome);
  outcomePanel->setMinimumHeight(3 * m_outcome->fontMetrics().height() + widgets::TwipsToPx(120));
  outcomePanel->setMaximumHeight(7 * m_outcome->fontMetrics().height() + widgets::TwipsToPx(120));
  layout->addWidget(outcomePanel);
  m_outcomePanel = outcomePanel;
  layout->addLayout(makeButtons());
  m_help = widgets::AddStatusLine(this, layout, m_status);
  describeParts();

  widgets::AddAnalysisKeys(this, [this] { if (m_compute) m_compute(); }, [this] { printJump(); });
  widgets::PrepareAnalysisWindow(this, widgets::TwipsSize(10800, 8400), widgets::TwipsSize(7800, 6300));
  m_upstream->setFocus();
}

QHBoxLayout* JumpWindow::makeInputs() {
  auto* inputs = new QHBoxLayout;
  const auto decimal = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*\\.?[0-9]*")), this);
  auto box = [&](const char* name, const QString& caption) {
    auto* label = new QLabel(caption, this);
    auto* b = new widgets::InputBox(40, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setValidator(decimal);
    b->setMaxLength(40);
    label->setBuddy(b);
    inputs->addWidget(label);
    inputs->addWidget(b, 1);
    connect(b, &widgets::InputBox::enterPressed, this, &JumpWindow::locate);
    connect(b, &QLineEdit::textEdited, this,
            [this] { m_typed = !(m_upstream->text().isEmpty() && m_downstream->text().isEmpty()); });
    return b;
  };
  m_upstream = box("txtUpstream", QStringLiteral("&Upstream Depth"));
  m_downstream = box("txtDownstream", QStringLiteral("&Downstream Depth"));
  m_locate = widgets::NewButton(this, "cmdLocate", QStringLiteral("&Locate"), inputs);
  connect(m_locate, &QPushButton::clicked, this, &JumpWindow::locate);
  return inputs;
}

QHBoxLayout* JumpWindow::makeButtons() {
  return widgets::NewButtonRow(this, {
      {&m_print, "cmdPrint", QStringLiteral("&Print..."), [this] { printJump(); }},
      {&m_image, "cmdSaveImage", QStringLiteral("Save &Image..."), [this] { saveImage(); }},
      {&m_copy, "cmdCopy", QStringLiteral("&Copy"), [this] { copyOutcome(); }},
      {&m_close, "cmdClose", QStringLiteral("Close"), [this] { reject(); }},
  });
}

void JumpWindow::describeParts() {
  const auto help = [this](QWidget* w, const char* text) { m_help->setHelp(w, text); };
  help(m_upstream, "The depth just below the gate at the upstream end (below critical depth).");
  help(m_downstream, "The tailwater depth at the downstream end (above critical depth).");
  help(m_locate, "Trace both profiles and find where the jump stands.");
  help(m_section, "Both profiles along the channel, the critical and normal depths, the gate and the jump.");
  help(m_outcome, "Where the jump stands, its depths, Froude number, energy loss and length.");
  help(m_print, "Print the long section and the outcome on one page.");
  help(m_image, "Save the long section as a PNG or SVG image.");
  help(m_copy, "Copy the outcome to the clipboard.");
  help(m_close, "Close the hydraulic jump.");
}

void JumpWindow::showMessage(const Message& message) { widgets::ShowMessageBox(this, message); }

void JumpWindow::setChannel(const ChannelProblem& channel, const std::string& title) {
  m_channel = channel;
  m_title = title;
}

void JumpWindow::setDepths(const QString& upstream, const QString& downstream) {
  m_upstream->setText(upstream);
  m_downstream->setText(downstream);
}

void JumpWindow::offerDepths(const QString& upstream, const QString& downstream) {
  if (!m_typed) setDepths(upstream, downstream);
}

bool JumpWindow::locate() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  JumpResult r = LocateJump(m_channel, m_upstream->text().toStdString(), m_downstream->text().toStdString());
  QApplication::restoreOverrideCursor();
  if (r.refusal) {
    showRefusal(*r.refusal);
    showMessage(*r.refusal);
    return false;
  }
  display(std::move(r));
  return true;
}

void JumpWindow::follow(const ChannelProblem& channel, const std::string& title,
                        const std::optional<Message>& refusal) {
  setChannel(channel, title);
  if (refusal) return showRefusal(*refusal);
  JumpResult r = LocateJump(m_channel, m_upstream->text().toStdString(), m_downstream->text().toStdString());
  if (r.refusal) return showRefusal(*r.refusal);
  display(std::move(r));
}

void JumpWindow::display(JumpResult result) {
  m_result = std::move(result);
  m_resultTitle = m_title;
  m_located = true;
  m_section->setNote(QString());
  m_section->setDrawing([result = m_result](QPainter& p, const QRectF& rect) { DrawJumpSection(p, rect, result); });
  QStringList lines;
  for (const std::string& line : JumpReportLines(m_result, true)) lines << Q(line);
  m_outcome->setText(lines.join('\n'));
  for (QPushButton* b : {m_print, m_image, m_copy}) b->setEnabled(true);
}

// A jump drawn for other depths would pass for the answer to these: none is shown.
void JumpWindow::showRefusal(const Message& refusal) {
  m_located = false;
  m_result = JumpResult{};
  m_section->setDrawing({});
  m_section->setNote(QStringLiteral("No jump for the depths and channel shown."));
  m_outcome->setText(QStringLiteral("No jump: ") + Q(refusal.title) + QStringLiteral(".\n") + MessageLines(refusal));
  for (QPushButton* b : {m_print, m_image, m_copy}) b->setEnabled(false);
}

QStringList JumpWindow::headLines() const {
  QStringList lines;
  for (const std::string& line : JumpCaseHeading(m_resultTitle, m_result, true)) lines << Q(line);
  return lines;
}

QStringList JumpWindow::outcomeLines() const {
  if (!m_located) return {};
  QStringList lines = headLines();
  for (const std::string& line : JumpReportLines(m_result, true)) lines << Q(line);
  return lines;
}

void JumpWindow::printJump() {
  if (!m_located) return;
  m_printer.setCopyCount(1);
  const std::optional<int> copies = m_printDialog(m_printer, this);
  if (!copies || !m_located) return;
  QCoreApplication::processEvents();
  const PageHeading heading{QStringLiteral("HYDRAULIC JUMP"), headLines()};
  QStringList foot;
  for (const std::string& line : JumpReportLines(m_result, true)) foot << Q(line);
  const JumpResult& result = m_result;
  const std::optional<Message> failure =
      widgets::PrintPages(m_printer, QStringLiteral("Hydraulic Jump"), *copies, [&](QPainter& painter) {
        PaintDrawingPage(painter, WithinReportMargins(m_printer), heading,
                         [&result](QPainter& p, const QRectF& r) { DrawJumpSection(p, r, result); }, foot);
      });
  if (failure) showMessage(*failure);
}

void JumpWindow::saveImage() {
  if (!m_located) return;
  SaveDrawingImage(this, *m_section, QStringLiteral("Hydraulic Jump"), m_lastImage, m_dialogRunner, *this);
}

void JumpWindow::copyOutcome() {
  if (!m_located) return;
  QApplication::clipboard()->setText(outcomeLines().join('\n') + '\n');
}

}  // namespace corvane::windows
