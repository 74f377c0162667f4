// SPDX-License-Identifier: GPL-3.0-or-later
#include "hydraulics/jumpwindow.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "hydraulics/drawing.h"
#include "hydraulics/jumpsection.h"
#include "engine/format.h"
#include "messages/catalogue.h"
#include "widgets/inputbox.h"
#include "widgets/messagebox.h"
#include "widgets/platform.h"
#include "widgets/printer.h"
#include "widgets/statushelp.h"
#include "widgets/twips.h"

namespace corvane::hydraulics {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

QString DefaultUpstreamDepth(float yc) { return Q(FormatFixed2(0.5 * yc)); }

QString DefaultDownstreamDepth(float yc, std::optional<float> yn, double control) {
  // Compared as shown: a depth whose text equals the critical depth's would be refused.
  const auto above = [yc](double y) { return FormatFixed2(y) != FormatFixed2(yc) && y > yc; };
  if (above(control)) return Q(FormatFixed2(control));
  if (yn && above(*yn)) return Q(FormatFixed2(*yn));
  return Q(FormatFixed2(1.5 * yc));
}

JumpWindow::JumpWindow(QWidget* parent, QPrinter& printer, ChannelProblem channel,
                       std::string channelTitle)
    : QDialog(parent),
      m_printer(printer),
      m_channel(channel),
      m_title(std::move(channelTitle)),
      m_dialogRunner(&widgets::ExecFileDialog) {
  setObjectName(QStringLiteral("frmJump"));
  setWindowTitle(QStringLiteral("Hydraulic Jump"));
  setFont(widgets::SansSerifFont());
  resize(widgets::TwipsSize(10800, 8400));

  auto* layout = new QVBoxLayout(this);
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
    return b;
  };
  m_upstream = box("txtUpstream", QStringLiteral("&Upstream Depth"));
  m_downstream = box("txtDownstream", QStringLiteral("&Downstream Depth"));
  QPushButton* locateButton = widgets::NewButton(this, "cmdLocate", QStringLiteral("&Locate"), inputs);
  layout->addLayout(inputs);

  m_section = new DrawingView(this);
  m_section->setObjectName(QStringLiteral("grfJump"));
  m_section->setMinimumHeight(widgets::TwipsToPx(4800));
  layout->addWidget(m_section, 1);

  m_outcome = new QLabel(this);
  m_outcome->setObjectName(QStringLiteral("lblOutcome"));
  m_outcome->setTextInteractionFlags(Qt::TextSelectableByMouse);
  m_outcome->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  m_outcome->setMinimumHeight(widgets::TwipsToPx(1500));
  m_outcome->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  layout->addWidget(m_outcome);

  auto* buttons = new QHBoxLayout;
  const auto button = [&](const char* name, const QString& caption) {
    return widgets::NewButton(this, name, caption, buttons);
  };
  QPushButton* print = button("cmdPrint", QStringLiteral("&Print"));
  QPushButton* image = button("cmdSaveImage", QStringLiteral("Save &Image..."));
  QPushButton* copy = button("cmdCopy", QStringLiteral("C&opy"));
  QPushButton* close = button("cmdClose", QStringLiteral("Close"));
  layout->addLayout(buttons);

  connect(locateButton, &QPushButton::clicked, this, &JumpWindow::locate);
  connect(print, &QPushButton::clicked, this, &JumpWindow::printJump);
  connect(image, &QPushButton::clicked, this, &JumpWindow::saveImage);
  connect(copy, &QPushButton::clicked, this, &JumpWindow::copyOutcome);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);

  m_help = widgets::AddStatusLine(this, layout, m_status);
  const auto help = [this](QWidget* w, const char* text) { m_help->setHelp(w, text); };
  help(m_upstream, "The depth just below the gate at the upstream end (below critical depth).");
  help(m_downstream, "The tailwater depth at the downstream end (above critical depth).");
  help(locateButton, "Trace both profiles and find where the jump stands.");
  help(m_section, "Long section: both profiles, the critical and normal depths, and the jump.");
  help(m_outcome, "Where the jump stands, its depths, Froude number, energy loss and length.");
  help(print, "Print the long section and the outcome on one page.");
  help(image, "Save the long section as a PNG or SVG image.");
  help(copy, "Copy the outcome to the clipboard.");
  help(close, "Close the hydraulic jump.");

  widgets::MakeDialog3D(this);
  widgets::CenterForm(this);
  m_upstream->setFocus();
}

void JumpWindow::showMessage(const Message& message) { widgets::ShowMessageBox(this, message); }

QString JumpWindow::statusText() const { return m_status->text(); }

void JumpWindow::setDepths(const QString& upstream, const QString& downstream) {
  m_upstream->setText(upstream);
  m_downstream->setText(downstream);
}

QString JumpWindow::outcomeText() const { return m_outcome->text(); }

bool JumpWindow::locate() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  JumpResult r = LocateJump(m_channel, m_upstream->text().toStdString(), m_downstream->text().toStdString());
  QApplication::restoreOverrideCursor();
  if (r.refusal) {
    showMessage(*r.refusal);
    return false;
  }
  m_result = std::move(r);
  m_located = true;
  m_section->setDrawing([result = m_result](QPainter& p, const QRectF& rect) { DrawJumpSection(p, rect, result); });
  QStringList lines;
  for (const std::string& line : JumpReportLines(m_result)) lines << Q(line);
  m_outcome->setText(lines.join('\n'));
  return true;
}

QStringList JumpWindow::headLines() const {
  const ChannelProblem& c = m_channel;
  const QString unit = c.units == UnitSystem::English ? QStringLiteral(" ft") : QStringLiteral(" m");
  return {ChannelLine(m_title, c),
          QStringLiteral("Channel Length = ") + Q(FormatFixed2(c.length)) + unit + QStringLiteral(", Discharge = ") +
              Q(FormatFixed2(c.discharge)) + QStringLiteral(", Upstream Depth = ") +
              Q(FormatFixed2(m_result.upstreamDepth)) + unit + QStringLiteral(", Downstream Depth = ") +
              Q(FormatFixed2(m_result.downstreamDepth)) + unit,
          QStringLiteral("Critical Depth = ") + Q(FormatFixed2(m_result.criticalDepth)) + unit +
              QStringLiteral(", Normal Depth = ") +
              (m_result.normalDepth ? Q(FormatFixed2(*m_result.normalDepth)) + unit : QStringLiteral("----"))};
}

void JumpWindow::printJump() {
  if (!m_located) return;
  widgets::AdoptQueuePageSize(m_printer);
  QStringList foot;
  for (const std::string& line : JumpReportLines(m_result)) foot << Q(line);
  QCoreApplication::processEvents();
  const JumpResult result = m_result;
  if (!PrintDrawingPage(m_printer, QStringLiteral("Hydraulic Jump"), QStringLiteral("HYDRAULIC JUMP"), headLines(),
                        [&result](QPainter& p, const QRectF& r) { DrawJumpSection(p, r, result); }, foot))
    showMessage(WithSystemText(MessageId::PrintError, widgets::PrinterStartFailureText(m_printer).toStdString()));
}

void JumpWindow::saveImage() {
  if (!m_located) return;
  // The window itself is the sink, so a failure appears in a box in front of it. m_lastImage
  // carries the name over to the next save.
  SaveDrawingImage(this, *m_section, QStringLiteral("Hydraulic Jump"), m_lastImage, m_dialogRunner, *this);
}

void JumpWindow::copyOutcome() {
  if (!m_located) return;
  QStringList lines = headLines();
  for (const std::string& line : JumpReportLines(m_result)) lines << Q(line);
  QApplication::clipboard()->setText(lines.join('\n') + '\n');
}

}  // namespace corvane::hydraulics
