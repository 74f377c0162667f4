// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/channelinput.h"

#include <cfloat>
#include <cmath>

#include "engine/boxread.h"
#include "engine/commands.h"

namespace corvane {
namespace {

// Turns the main window's box texts into a ChannelProblem, stopping at the first input that cannot
// be used and returning its message in refusal. FloatBox gives nothing for a value beyond the
// float range, and ReadChannelInput turns that into a refusal. Callers must look at refusal before
// they use the problem.
std::optional<float> FloatBox(const MainView& view, Box box) {
  const double v = ReadLeadingNumber(view.boxText(box));
  if (!(std::fabs(v) <= FLT_MAX)) return std::nullopt;
  return static_cast<float>(v);
}

}  // namespace

ChannelInput ReadChannelInput(const MainView& view, ChannelNeeds needs, MessageId insufficient) {
  ChannelInput in;
  ChannelProblem& p = in.problem;
  p.units = CheckedUnits(view);
  auto refuse = [&](MessageId id) {
    in.refusal = CatalogueMessage(id);
    return in;
  };
  auto read = [&](Box box, float& field) {
    const auto v = FloatBox(view, box);
    if (!v) {
      in.refusal = CatalogueMessage(MessageId::UnknownError);
      return false;
    }
    field = *v;
    // Tested after narrowing, so an empty box, a typed 0 and a value too small for a float all
    // give the insufficient message.
    if (field == 0.0f) in.refusal = CatalogueMessage(insufficient);
    return field != 0.0f;
  };
  if (needs == ChannelNeeds::GeometryLengthDischarge) {
    if (!read(Box::XL, p.length) || !read(Box::Q, p.discharge)) return in;
  }
  if (!read(Box::D, p.width) || !read(Box::RN, p.manningN)) return in;
  const auto slope = FloatBox(view, Box::SO);
  if (!slope) return refuse(MessageId::UnknownError);
  // Only zero is refused: a negative slope goes through.
  if ((p.invertSlope = *slope) == 0.0f) return refuse(MessageId::SlopeError);

  p.channelType = CheckedChannelType(view);
  if (p.channelType == ChannelType::Trapezoidal) {
    const auto side = FloatBox(view, Box::Slope);
    if (!side) return refuse(MessageId::UnknownError);
    p.sideSlope = *side;
  } else if (p.channelType == ChannelType::Elongated) {
    p.sideHeight = ReadLeadingNumber(view.boxText(Box::Slope));
  }
  // Without a type neither branch above has run, so no side value can be refused ahead of this.
  if (!p.channelType) return refuse(MessageId::ChannelTypeUnknown);
  return in;
}

}  // namespace corvane
