// SPDX-License-Identifier: GPL-3.0-or-later
// Where a hydraulic jump stands between a gate at the upstream end of the channel and the
// tailwater at its downstream end: the supercritical profile traced downstream from the gate,
// the subcritical profile traced upstream from the tailwater, and the station where their
// momentum functions (F+M) are equal.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/records.h"
#include "messages/message.h"

namespace corvane {

enum class JumpOutcome { Jump, SweptOut, Drowned };

constexpr std::string_view JumpOutcomeWord(JumpOutcome o) {
  switch (o) {
    case JumpOutcome::Jump: return "jump";
    case JumpOutcome::SweptOut: return "swept out";
    case JumpOutcome::Drowned: return "drowned";
  }
  return {};
}

struct SurfacePoint {
  double station;  // from the upstream end
  double depth;
};

// Where a traced profile stops: at the far end of the channel, on meeting the critical depth, or
// at the crown of a closed section.
enum class ProfileEnd { ChannelEnd, CriticalDepth, Crown };

struct TracedProfile {
  std::vector<SurfacePoint> points;  // in order of station, upstream end first
  ProfileEnd end = ProfileEnd::ChannelEnd;
};

struct HydraulicJump {
  double station = 0;  // from the upstream end
  double depthBefore = 0, depthAfter = 0;
  double froudeBefore = 0;
  double energyLoss = 0;  // E1 - E2
  double length = 0;      // 6.1 x the depth after: an approximation
};

struct JumpResult {
  std::optional<Message> refusal;  // nothing below is set then
  ChannelProblem channel;
  float criticalDepth = 0;
  std::optional<float> normalDepth;  // none on an adverse slope
  std::optional<float> crown;        // closed sections
  float upstreamDepth = 0, downstreamDepth = 0;
  TracedProfile supercritical, subcritical;
  JumpOutcome outcome = JumpOutcome::Jump;
  std::optional<HydraulicJump> jump;  // set for JumpOutcome::Jump
  int steps = 0;                      // integration steps per unit of the traced path
};

// The outcome in words and numbers ("0.00"), one line each, as the window and the report show it.
// The windows show metres to the millimetre (measured: FormatMeasure); corvane-cli keeps "0.00".
std::vector<std::string> JumpReportLines(const JumpResult& result, bool measured = false);

// The depths a jump opens with: half the critical depth below the gate; as tailwater the control
// depth when it is subcritical, else the normal depth when it is, else 1.5 x critical. "0.00".
struct JumpDepths {
  std::string upstream, downstream;
};
JumpDepths DefaultJumpDepths(float criticalDepth, std::optional<float> normalDepth, double controlDepth);

// The jump on a checked channel (length and discharge set). The depths are as stored floats.
JumpResult LocateJump(const ChannelProblem& channel, float upstreamDepth, float downstreamDepth);

// The jump on a checked channel for the two depths as typed, each read as every box is.
JumpResult LocateJump(const ChannelProblem& channel, std::string_view upstreamDepth,
                      std::string_view downstreamDepth);


}  // namespace corvane
