// SPDX-License-Identifier: GPL-3.0-or-later
#include "form/channelinput.h"

#include <cfloat>
#include <cmath>

#include "engine/boxread.h"
#include "engine/shape.h"

namespace corvane {

// Reads the window's channel into a ChannelProblem and stops at the first refusal. ReadFloatBox
// turns a box into a float or a message, ReadPositiveBox adds the rules for zero and sign, and
// ReadChannelInput calls both in a fixed order. The checked type also decides what the side box
// means.
std::optional<ChannelType> CheckedChannelType(const MainView& view) {
  for (ChannelType type : kAllChannelTypes)
    if (view.isChannelTypeChecked(type)) return type;
  return std::nullopt;
}

UnitSystem CheckedUnits(const MainView& view) {
  // SI is also the answer when no units item is checked.
  return view.isEnglishChecked() ? UnitSystem::English : UnitSystem::SI;
}

namespace {

// The box's own message for a number beyond the float range (1e39, or 10**400 from a script).
MessageId TooLarge(const MainView& view, Box box) {
  switch (box) {
    case Box::XL: return MessageId::LengthTooLarge;
    case Box::Q: return MessageId::DischargeTooLarge;
    case Box::D:
      return CheckedChannelType(view) == ChannelType::Trapezoidal ? MessageId::WidthTooLarge
                                                                  : MessageId::DiameterTooLarge;
    case Box::RN: return MessageId::RoughnessTooLarge;
    case Box::SO: return MessageId::SlopeTooLarge;
    case Box::YCont: return MessageId::ControlDepthTooLarge;
    case Box::Slope: break;
  }
  return MessageId::SideTooLarge;
}

}  // namespace

FloatBox ReadFloatBox(const MainView& view, Box box) {
  FloatBox out;
  const std::optional<double> v = ReadBoxNumber(view.boxText(box));
  if (!v) out.refusal = CatalogueMessage(MessageId::InputError);
  else if (!(std::fabs(*v) <= FLT_MAX)) out.refusal = CatalogueMessage(TooLarge(view, box));
  else out.value = static_cast<float>(*v);
  return out;
}

FloatBox ReadPositiveBox(const MainView& view, Box box, MessageId insufficient) {
  FloatBox out = ReadFloatBox(view, box);
  if (out.refusal) return out;
  // A discharge below the smallest normal float has lost its digits and fails every depth search.
  if (box == Box::Q && out.value >= 0.0f && out.value < FLT_MIN && ReadBoxNumber(view.boxText(box)).value_or(0) > 0) {
    out.refusal = CatalogueMessage(MessageId::DischargeTooSmall);
  } else if (out.value == 0.0f) {
    out.refusal = CatalogueMessage(insufficient);
  } else if (out.value < 0.0f) {
    MessageId id = MessageId::RoughnessError;
    if (box == Box::XL) id = MessageId::LengthError;
    if (box == Box::Q) id = MessageId::DischargeError;
    if (box == Box::D) id = SizeErrorOf(CheckedChannelType(view));
    if (box == Box::Slope) id = SideErrorOf(CheckedChannelType(view));
    out.refusal = CatalogueMessage(id);
  }
  return out;
}

ChannelInput ReadChannelInput(const MainView& view, ChannelNeeds needs, MessageId insufficient) {
  ChannelInput in;
  ChannelProblem& p = in.problem;
  p.units = CheckedUnits(view);
  auto refuse = [&](const Message& m) {
    in.refusal = m;
    return in;
  };
  auto read = [&](Box box, float& field) {
    const FloatBox v = ReadPositiveBox(view, box, insufficient);
    field = v.value;
    in.refusal = v.refusal;
    return !v.refusal;
  };
  if (needs == ChannelNeeds::GeometryLengthDischarge) {
    if (!read(Box::XL, p.length) || !read(Box::Q, p.discharge)) return in;
  }
  if (!read(Box::D, p.width) || !read(Box::RN, p.manningN)) return in;
  const FloatBox slope = ReadFloatBox(view, Box::SO);
  if (slope.refusal) return refuse(*slope.refusal);
  if ((p.invertSlope = slope.value) == 0.0f) return refuse(CatalogueMessage(MessageId::SlopeError));

  p.channelType = CheckedChannelType(view);
  const SideMeaning sideMeaning = p.channelType ? FactsOf(*p.channelType).side : SideMeaning::None;
  if (sideMeaning == SideMeaning::SideSlope) {
    const FloatBox side = ReadFloatBox(view, Box::Slope);
    if (side.refusal) return refuse(*side.refusal);
    p.sideSlope = side.value;
  } else if (sideMeaning == SideMeaning::SideHeight) {
    const std::optional<double> side = ReadBoxNumber(view.boxText(Box::Slope));
    if (!side) return refuse(CatalogueMessage(MessageId::InputError));
    p.sideHeight = *side;
  } else if (sideMeaning == SideMeaning::Rise) {
    float rise = 0;
    if (!read(Box::Slope, rise)) return in;
    p.sideHeight = rise;
  }
  if (!p.channelType) return refuse(CatalogueMessage(MessageId::ChannelTypeUnknown));
  return in;
}

}  // namespace corvane
