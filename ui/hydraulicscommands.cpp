// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/hydraulicscommands.h"

#include "engine/boxread.h"
#include "form/channelinput.h"
#include "form/viewanalyses.h"
#include "engine/profile.h"
#include "engine/shape.h"
#include "windows/culvertwindow.h"
#include "windows/jumpwindow.h"
#include "windows/ratingwindow.h"
#include "messages/catalogue.h"
#include "widgets/analysiswindow.h"

namespace corvane {
namespace {

// The jump's starting depths for the channel: half the critical depth below the gate, the control
// or normal depth (else 1.5 times critical) as tailwater. None when the depths cannot be found.
std::optional<JumpDepths> StartingDepths(const ChannelProblem& channel, const MainView& view) {
  const ProfileResult depths = ChannelDepths(channel);
  if (depths.failure != GeometryFailure::None || depths.labelCount < 4) return std::nullopt;
  const float yc = depths.labels[2];
  const std::optional<float> yn = depths.hasNormalDepth ? std::optional<float>(depths.labels[0]) : std::nullopt;
  return DefaultJumpDepths(yc, yn, ReadBoxNumber(view.boxText(Box::YCont)).value_or(0));
}

}  // namespace

// Opens the rating curve and hydraulic jump windows and keeps them fed with the main window's
// channel. A command reads its input through m_view and returns with a message if that is refused;
// otherwise it makes the window on first use, hands it the channel and starting values, presents
// it and starts the calculation. profileChanged sends fresh input to windows that are visible.
HydraulicsCommands::HydraulicsCommands(QWidget* parent, MainView& view, QPrinter& printer)
    : m_parent(parent), m_view(view), m_printer(printer) {}

HydraulicsCommands::~HydraulicsCommands() {
  delete m_rating.data();
  delete m_jump.data();
  delete m_culvert.data();
}

windows::RatingWindow* HydraulicsCommands::ratingWindow() const { return m_rating.data(); }
windows::JumpWindow* HydraulicsCommands::jumpWindow() const { return m_jump.data(); }
windows::CulvertWindow* HydraulicsCommands::culvertWindow() const { return m_culvert.data(); }

// Shown beside the main window the first time; where the user left it afterwards.
void HydraulicsCommands::present(QWidget& window) const {
  if (!window.isVisible()) {
    // Placed before it is shown, so that the window manager maps it there at once.
    if (!window.property("placed").toBool()) {
      widgets::PlaceBeside(&window, m_parent);
      window.setProperty("placed", true);
    }
    window.show();
  }
  window.raise();
  window.activateWindow();
}

void HydraulicsCommands::ratingCurve() {
  const ChannelInput in = ReadChannelInput(m_view, ChannelNeeds::Geometry, MessageId::RatingInsufficientInput);
  if (in.refusal) return m_view.showMessage(*in.refusal);
  if (!m_rating) {
    m_rating = new windows::RatingWindow(m_parent, m_printer);
    m_rating->setFileDialogRunner(m_fileDialogRunner);
    m_rating->setComputeAction([this] { if (m_compute) m_compute(); });
  }
  m_rating->setChannel(in.problem, m_view.title());
  offerRange();
  present(*m_rating);
  // Without a discharge the user types the range first.
  if (m_rating->rangeTyped() || !DefaultRatingRange(m_view.boxText(Box::Q)).from.empty()) m_rating->calculate();
}

void HydraulicsCommands::hydraulicJump() {
  const ChannelInput in =
      ReadChannelInput(m_view, ChannelNeeds::GeometryLengthDischarge, MessageId::JumpInsufficientInput);
  if (in.refusal) return m_view.showMessage(*in.refusal);
  const std::optional<JumpDepths> start = StartingDepths(in.problem, m_view);
  if (!start) return m_view.showMessage(GeometryMessage(in.problem.channelType.value_or(ChannelType::Trapezoidal)));
  if (!m_jump) {
    m_jump = new windows::JumpWindow(m_parent, m_printer);
    m_jump->setFileDialogRunner(m_fileDialogRunner);
    m_jump->setComputeAction([this] { if (m_compute) m_compute(); });
  }
  m_jump->setChannel(in.problem, m_view.title());
  m_jump->offerDepths(QString::fromStdString(start->upstream), QString::fromStdString(start->downstream));
  present(*m_jump);
  m_jump->locate();
}

void HydraulicsCommands::offerRange() {
  const RatingRange range = DefaultRatingRange(m_view.boxText(Box::Q));
  m_rating->offerRange(QString::fromStdString(range.from), QString::fromStdString(range.to),
                       QString::fromStdString(range.steps));
}

void HydraulicsCommands::culvert() {
  if (!m_culvert) {
    m_culvert = new windows::CulvertWindow(m_parent, m_printer);
    m_culvert->setFileDialogRunner(m_fileDialogRunner);
    m_culvert->setTexts(ProposedCrossing(m_view));
  }
  // The main window's title names the crossing once a type is chosen; before, it only asks for one.
  bool chosen = false;
  for (const ShapeFacts& facts : kShapeFacts) chosen = chosen || m_view.isChannelTypeChecked(facts.type);
  m_culvert->setTitle(chosen ? m_view.title() : std::string());
  present(*m_culvert);
}

void HydraulicsCommands::profileChanged() {
  if (m_rating && m_rating->isVisible()) {
    const ChannelInput in = ReadChannelInput(m_view, ChannelNeeds::Geometry, MessageId::RatingInsufficientInput);
    if (!in.refusal) offerRange();
    m_rating->follow(in.problem, m_view.title(), in.refusal);
  }
  if (m_jump && m_jump->isVisible()) {
    const ChannelInput in =
        ReadChannelInput(m_view, ChannelNeeds::GeometryLengthDischarge, MessageId::JumpInsufficientInput);
    if (!in.refusal) {
      if (const std::optional<JumpDepths> start = StartingDepths(in.problem, m_view))
        m_jump->offerDepths(QString::fromStdString(start->upstream), QString::fromStdString(start->downstream));
    }
    m_jump->follow(in.problem, m_view.title(), in.refusal);
  }
}

}  // namespace corvane
