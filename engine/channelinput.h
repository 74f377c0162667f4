// SPDX-License-Identifier: GPL-3.0-or-later
// The channel of the main window, read from its boxes and menus as the compute command reads
// them, for the analyses that work on the channel rather than on one profile.
#pragma once

#include <optional>

#include "engine/mainview.h"
#include "engine/records.h"
#include "messages/catalogue.h"

namespace corvane {

struct ChannelInput {
  ChannelProblem problem;
  std::optional<Message> refusal;  // set when the channel cannot be used; problem is then partial
};

// Which boxes an analysis needs beyond width or diameter, n, slope and side.
enum class ChannelNeeds { Geometry, GeometryLengthDischarge };

// Checks in the compute command's order: the needed boxes (insufficient gives the message named),
// the slope (the compute command's "Slope Error"), then the channel type. A box beyond the float
// range gives "Unknown error", as in the compute command. An empty side box reads as 0 but is
// left as it is.
ChannelInput ReadChannelInput(const MainView& view, ChannelNeeds needs, MessageId insufficient);

}  // namespace corvane
