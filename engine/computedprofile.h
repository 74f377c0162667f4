// SPDX-License-Identifier: GPL-3.0-or-later
// The profile the results grid shows, as numbers: the inputs it was computed with, its five
// result labels, its rows as the engine holds them and the message its run ended with. The
// compute and the open make one and the view keeps it beside the texts, so that what describes
// the profile (the long section, corvane-cli's analysis) works from the engine's values and from
// the shape, units and inputs of that run, whatever the boxes and menus have shown since.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/records.h"
#include "messages/message.h"

namespace corvane {

struct ComputedProfile {
  // The inputs as numbers; channelType is always set, controlDepth is the depth the run used.
  ChannelProblem problem;
  // The seven box texts (the view's Box order) as the run left them, the title, and the five
  // result labels (the view's ResultLabel order) as shown.
  std::array<std::string, 7> boxes;
  std::string title;
  std::array<std::string, 5> labels;
  // The values of the four depth labels (normal depth, normal area, critical depth, critical
  // area) as far as the run got; the first two are absent where there is no normal depth.
  std::array<std::optional<float>, 4> depths;
  std::optional<ControlLocation> control;
  // A closed conduit's full-flow capacity where the discharge exceeds it: the normal-depth search
  // then ends at the crown, and the depth shown there and the profile are not the water's (it
  // flows under pressure).
  std::optional<double> fullFlowCapacity;
  std::vector<ProfileRow> rows;  // in the grid's order: the control row first
  GeometryFailure failure = GeometryFailure::None;
  // False for a profile file whose table no run of its inputs gives (a file made by hand): its
  // rows then hold the shown distances and depths, and the rest of each row is worked out from
  // the depth through the section's geometry.
  bool fromRun = true;
  std::vector<Message> messages;
};

}  // namespace corvane
