// SPDX-License-Identifier: GPL-3.0-or-later
#include "form/viewanalyses.h"

#include "form/channelinput.h"
#include "messages/catalogue.h"

namespace corvane {

// Turns what a view holds into the engine's input and hands it to the engine function of the same
// name. The rating reads only the channel's geometry, while the jump also needs length and
// discharge. When that reading is refused, the engine is not called, and the refusal goes back
// inside an ordinary result together with the channel as read, so callers check one place for both
// kinds of refusal.
std::optional<ProfileAnalysis> AnalyseProfile(const MainView& view) {
  const ComputedProfile* profile = view.computedProfile();
  if (!profile) return std::nullopt;
  return AnalyseProfile(*profile);
}

RatingOutcome ComputeRating(const MainView& view, std::string_view from, std::string_view to,
                            std::string_view steps) {
  ChannelInput in = ReadChannelInput(view, ChannelNeeds::Geometry, MessageId::RatingInsufficientInput);
  if (in.refusal) {
    RatingOutcome out;
    out.refusal = in.refusal;
    out.curve.channel = in.problem;
    return out;
  }
  return ComputeRating(in.problem, from, to, steps);
}

JumpResult LocateJump(const MainView& view, std::string_view upstreamDepth, std::string_view downstreamDepth) {
  const ChannelInput in =
      ReadChannelInput(view, ChannelNeeds::GeometryLengthDischarge, MessageId::JumpInsufficientInput);
  if (in.refusal) {
    JumpResult r;
    r.channel = in.problem;
    r.refusal = in.refusal;
    return r;
  }
  return LocateJump(in.problem, upstreamDepth, downstreamDepth);
}

}  // namespace corvane
