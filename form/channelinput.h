// SPDX-License-Identifier: GPL-3.0-or-later
// The channel of the main window, read from its boxes and menus as the compute command reads
// them, for the analyses that work on the channel rather than on one profile.
#pragma once

#include <optional>

#include "form/mainview.h"
#include "engine/records.h"
#include "messages/catalogue.h"

namespace corvane {

// The first checked item of the channel-type menu, if any.
std::optional<ChannelType> CheckedChannelType(const MainView& view);
UnitSystem CheckedUnits(const MainView& view);

struct ChannelInput {
  ChannelProblem problem;
  std::optional<Message> refusal;  // set when the channel cannot be used; problem is then partial
};

// A box read as the problem field it fills, a float, by the one reading of a number: the value, or
// the message it is refused with: "Input Error" for a text that is no number, "Unknown error"
// beyond the float range.
struct FloatBox {
  float value = 0;
  std::optional<Message> refusal;
};
FloatBox ReadFloatBox(const MainView& view, Box box);

// A box that must hold a positive number (length, discharge, width or diameter, Manning's n): also
// refused when empty or zero (insufficient) and when negative (the message naming the box).
FloatBox ReadPositiveBox(const MainView& view, Box box, MessageId insufficient);

// Which boxes an analysis needs beyond width or diameter, n, slope and side.
enum class ChannelNeeds { Geometry, GeometryLengthDischarge };

// Checks in the compute command's order: the needed boxes (insufficient gives the message named),
// the slope (the compute command's "Slope Error"), then the channel type; each box refused as by
// ReadFloatBox and ReadPositiveBox. An empty side box reads as 0 but is left as it is.
ChannelInput ReadChannelInput(const MainView& view, ChannelNeeds needs, MessageId insufficient);

}  // namespace corvane
