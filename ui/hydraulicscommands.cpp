// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/hydraulicscommands.h"

#include "hydraulics/jumpwindow.h"
#include "hydraulics/ratingwindow.h"
#include "engine/boxread.h"
#include "engine/channelinput.h"
#include "engine/profile.h"
#include "engine/shape.h"
#include "messages/catalogue.h"

namespace corvane {

HydraulicsCommands::HydraulicsCommands(QWidget* parent, MainView& view, QPrinter& printer)
    : m_parent(parent), m_view(view), m_printer(printer) {}

HydraulicsCommands::~HydraulicsCommands() {
  delete m_rating.data();
  delete m_jump.data();
}

hydraulics::RatingWindow* HydraulicsCommands::ratingWindow() const { return m_rating.data(); }
hydraulics::JumpWindow* HydraulicsCommands::jumpWindow() const { return m_jump.data(); }

void HydraulicsCommands::ratingCurve() {
  const ChannelInput in = ReadChannelInput(m_view, ChannelNeeds::Geometry, MessageId::RatingInsufficientInput);
  if (in.refusal) return m_view.showMessage(*in.refusal);
  delete m_rating.data();
  m_rating = new hydraulics::RatingWindow(m_parent, m_printer, in.problem, m_view.title());
  m_rating->setFileDialogRunner(m_fileDialogRunner);
  const std::string q = m_view.boxText(Box::Q);
  const QString from = hydraulics::DefaultFrom(q), to = hydraulics::DefaultTo(q);
  m_rating->setRange(from, to, QStringLiteral("20"));
  // Without a discharge the user types the range first.
  if (!from.isEmpty()) m_rating->calculate();
  m_runner(*m_rating);
}

void HydraulicsCommands::hydraulicJump() {
  const ChannelInput in =
      ReadChannelInput(m_view, ChannelNeeds::GeometryLengthDischarge, MessageId::JumpInsufficientInput);
  if (in.refusal) return m_view.showMessage(*in.refusal);
  const ProfileResult depths = ChannelDepths(in.problem);
  if (depths.failure != GeometryFailure::None || depths.labelCount < 4) {
    return m_view.showMessage(GeometryMessage(in.problem.channelType.value_or(ChannelType::Trapezoidal)));
  }
  const float yc = depths.labels[2];
  const std::optional<float> yn = depths.hasNormalDepth ? std::optional<float>(depths.labels[0]) : std::nullopt;
  delete m_jump.data();
  m_jump = new hydraulics::JumpWindow(m_parent, m_printer, in.problem, m_view.title());
  m_jump->setFileDialogRunner(m_fileDialogRunner);
  m_jump->setDepths(hydraulics::DefaultUpstreamDepth(yc),
                    hydraulics::DefaultDownstreamDepth(yc, yn, ReadBoxNumber(m_view.boxText(Box::YCont)).value_or(0)));
  m_jump->locate();
  m_runner(*m_jump);
}

}  // namespace corvane
