// SPDX-License-Identifier: GPL-3.0-or-later
#include "form/viewanalyses.h"

#include "engine/boxread.h"
#include "engine/format.h"
#include "engine/texts.h"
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

CulvertTexts ProposedCrossing(const MainView& view) {
  CulvertTexts t;
  t.set("units", std::string(UnitsCliName(view.isSIChecked() ? UnitSystem::SI : UnitSystem::English)));
  const bool elongated = view.isChannelTypeChecked(ChannelType::Elongated);
  if (elongated) t.set("shape", "elongated");
  if (elongated || view.isChannelTypeChecked(ChannelType::Circular)) {
    t.set("diameter", view.boxText(Box::D));
    if (elongated) t.set("side", view.boxText(Box::Slope));
  } else if (view.isChannelTypeChecked(ChannelType::Box)) {
    t.set("shape", "box");
    t.set("span", view.boxText(Box::D));
    t.set("rise", view.boxText(Box::Slope));
  }
  t.set("n", view.boxText(Box::RN));
  t.set("barrels", "1");
  t.set("length", view.boxText(Box::XL));
  const std::optional<double> length = ReadBoxNumber(view.boxText(Box::XL));
  const std::optional<double> slope = ReadBoxNumber(view.boxText(Box::SO));
  t.set("outlet-invert", "0");
  if (length && slope && !view.boxText(Box::SO).empty()) t.set("inlet-invert", FormatFixed2(*length * *slope));
  t.set("discharge", view.boxText(Box::Q));
  const RatingRange range = DefaultRatingRange(view.boxText(Box::Q));
  t.set("from", range.from);
  t.set("to", range.to);
  t.set("steps", "10");
  return t;
}

int CulvertFullFlowColumn(UnitSystem units) {
  const std::vector<std::string> headings = CulvertHeadings(units);
  for (std::size_t c = 0; c < headings.size(); ++c)
    if (headings[c].starts_with("Full-Flow")) return static_cast<int>(c);
  return -1;
}

}  // namespace corvane
