// SPDX-License-Identifier: GPL-3.0-or-later
#include "form/display.h"

#include <cfloat>
#include <cmath>

#include "engine/boxread.h"
#include "engine/shape.h"
#include "form/channelinput.h"
#include "engine/format.h"
#include "engine/fp.h"
#include "form/grid.h"
#include "engine/profile.h"
#include "engine/rating.h"
#include "messages/catalogue.h"

namespace corvane {
namespace {

// Position i here is also the index given to DepthLabelText and the slot in
// ComputedProfile::depths, so the three orders must stay the same.
constexpr ResultLabel kDepthLabels[4] = {ResultLabel::NormalDepth, ResultLabel::NormalArea,
                                         ResultLabel::CriticalDepth, ResultLabel::CriticalArea};

void WriteProfileTexts(MainView& view, const ProfileResult& result) {
  // WriteProfileRow writes at the current row and moves it down, so this puts rows[0] in grid row
  // 1 and rows[1] in row 2.
  view.setCurrentRow(1);
  // A run may bring fewer than four labels; the others keep their text, which is why Compute
  // clears them beforehand.
  for (int i = 0; i < result.labelCount && i < 4; ++i) {
    view.setLabelText(kDepthLabels[i], DepthLabelText(result, i));
  }
  if (result.control) view.setLabelText(ResultLabel::Control, ControlWord(*result.control));
  // The box receives the depth cut to two decimals, and the next compute reads that text as its
  // input. AdoptShownProfile has to allow for this.
  if (result.controlDepthUsed) view.setBoxText(Box::YCont, FormatFixed2(*result.controlDepthUsed));
  for (int i = 0; i < result.rowCount && i < kMaxProfileRows; ++i) WriteProfileRow(view, result.rows[i]);
}

void ShowFailure(MainView& view, GeometryFailure failure) {
  switch (failure) {
    case GeometryFailure::None: break;
    case GeometryFailure::Short: view.showMessage(CatalogueMessage(MessageId::GeometryShort)); break;
    case GeometryFailure::Long: view.showMessage(CatalogueMessage(MessageId::GeometryLong)); break;
  }
}

// The texts the profile shows now: the run's own, or a file's.
void TakeShownTexts(const MainView& view, ComputedProfile& profile) {
  // Slot i follows kAllBoxes, and the labels below follow kAllResultLabels; reordering either
  // array changes what the stored slots mean.
  for (int i = 0; i < 7; ++i) profile.boxes[i] = view.boxText(kAllBoxes[i]);
  profile.title = view.title();
  for (int i = 0; i < 5; ++i) profile.labels[i] = view.labelText(kAllResultLabels[i]);
}

// Counts down to the first blank Distance cell: rows 1 to 3 filled and row 4 blank give 3. A full
// grid stops at 49, before the index leaves the grid.
int ShownRowCount(const MainView& view) {
  int n = 0;
  while (n + 1 < kGridRows && !view.cellText(n + 1, 0).empty()) ++n;
  return n;
}

// Whether the labels and the table are exactly what the run would write.
bool ShowsRun(const MainView& view, const ProfileResult& run, int rowCount) {
  for (int i = 0; i < 4; ++i) {
    // A profile file's reader shows a label of 0.00 as "----".
    const std::string shown = view.labelText(kDepthLabels[i]), label = DepthLabelText(run, i);
    if (shown != label && !(shown == "----" && label == "0.00")) return false;
  }
  if (view.labelText(ResultLabel::Control) != (run.control ? ControlWord(*run.control) : "")) return false;
  // Equal counts also keep the loop below within the rows the run filled.
  if (run.rowCount != rowCount) return false;
  Fixed2Buffer buf;
  // The comparison is between texts of two decimals, so a run matches even though its own values
  // carry more digits than the table.
  for (int r = 0; r < rowCount; ++r) {
    const ProfileRow& row = run.rows[r];
    const float values[kGridCols] = {row.distance, row.depth,    row.energy,       row.area,
                                     row.velocity, row.topWidth, row.forceMomentum};
    for (int col = 0; col < kGridCols; ++col)
      if (view.cellText(r + 1, col) != FormatFixed2(values[col], buf)) return false;
  }
  return true;
}

// A shown number as a float, none for a text that is not one or lies beyond the float range.
std::optional<float> ShownFloat(std::string_view text) {
  if (LeadingNumberLength(text) == 0) return std::nullopt;
  const double v = ReadLeadingNumber(text);
  // The test is made on the double, since converting a value such as 1e39 to float would be
  // undefined. Written as a negation, it turns away a NaN too.
  if (!(std::fabs(v) <= FLT_MAX)) return std::nullopt;
  return static_cast<float>(v);
}

// The row a depth gives through the section's geometry, for a table no run gives; what the
// section cannot give at that depth (a dry or an overfull one) stays 0.
ProfileRow RowAtShownDepth(const ChannelShape& shape, float distance, float depth) {
  ProfileRow row{distance, depth, depth, 0, 0, 0, 0};
  // The assignments run in turn and an ArithmeticError ends them, keeping what was already set. If
  // the velocity fails, area and top width hold their computed values, while energy and
  // force-momentum keep their starting ones.
  try {
    row.area = shape.Area(depth);
    row.topWidth = F(shape.TopWidth(depth));
    row.velocity = F(Div(shape.discharge(), row.area));
    row.energy = shape.Energy(depth);
    row.forceMomentum = F(shape.Momentum(depth));
  } catch (const ArithmeticError&) {
  }
  return row;
}

std::optional<ComputedProfile> ProfileFromShownDepths(const MainView& view, const ChannelProblem& problem,
                                                      int rowCount) {
  ComputedProfile profile;
  profile.problem = problem;
  // Marks the values as worked out from rounded texts instead of taken from a run.
  profile.fromRun = false;
  const std::string normal = view.labelText(ResultLabel::NormalDepth);
  // "----" means there is no normal depth: the first two slots stay unset and the profile is still
  // accepted. Any other text that is not a number rejects it.
  if (normal != "----") {
    profile.depths[0] = ShownFloat(normal);
    profile.depths[1] = ShownFloat(view.labelText(ResultLabel::NormalArea));
    if (!profile.depths[0]) return std::nullopt;
  }
  profile.depths[2] = ShownFloat(view.labelText(ResultLabel::CriticalDepth));
  profile.depths[3] = ShownFloat(view.labelText(ResultLabel::CriticalArea));
  // The critical depth is required, while an unreadable area merely leaves its slot unset.
  if (!profile.depths[2]) return std::nullopt;
  const std::string control = view.labelText(ResultLabel::Control);
  for (ControlLocation c : {ControlLocation::Upstream, ControlLocation::Downstream})
    if (control == ControlWord(c)) profile.control = c;
  if (!profile.control) return std::nullopt;
  try {
    // Building the shape can itself throw for these inputs, and that gives no profile. A failure
    // at one row's depth is caught inside RowAtShownDepth and costs only that row's values.
    const ChannelShape shape(problem);
    for (int r = 1; r <= rowCount; ++r) {
      const auto distance = ShownFloat(view.cellText(r, 0));
      const auto depth = ShownFloat(view.cellText(r, 1));
      if (!distance || !depth) return std::nullopt;
      profile.rows.push_back(RowAtShownDepth(shape, *distance, *depth));
    }
  } catch (const ArithmeticError&) {
    return std::nullopt;
  }
  if (profile.rows.empty()) return std::nullopt;
  // The first row stands for the depth the trace started from, so it replaces the box's value: an
  // input of 0 with a first depth of 2.50 becomes 2.50. The emptiness test above must come first,
  // as front() needs a row.
  profile.problem.controlDepth = profile.rows.front().depth;
  return profile;
}

// A run's profile with the full-flow capacity its discharge exceeds, and the message saying so.
ComputedProfile ProfileOfComputedRun(const ChannelProblem& problem, const ProfileResult& run) {
  ComputedProfile profile = ProfileOfRun(problem, run);
  profile.fullFlowCapacity = ExceededCapacity(problem, run);
  if (profile.fullFlowCapacity)
    profile.messages.push_back(BeyondCapacityMessage(*profile.fullFlowCapacity, problem.units, run.labelCount > 0));
  return profile;
}

}  // namespace

void ShowProfileResult(MainView& view, const ProfileResult& result) {
  WriteProfileTexts(view, result);
  ShowFailure(view, result.failure);
}

void ShowComputedProfile(MainView& view, const ChannelProblem& problem, const ProfileResult& run) {
  WriteProfileTexts(view, run);
  ComputedProfile profile = ProfileOfComputedRun(problem, run);
  TakeShownTexts(view, profile);
  const std::optional<Message> beyond =
      profile.fullFlowCapacity ? std::optional<Message>(profile.messages.back()) : std::nullopt;
  view.setComputedProfile(std::move(profile));
  ShowFailure(view, run.failure);
  if (beyond) view.showMessage(*beyond);
}

void AdoptShownProfile(MainView& view) {
  view.setComputedProfile(std::nullopt);
  const ChannelInput input =
      ReadChannelInput(view, ChannelNeeds::GeometryLengthDischarge, MessageId::InsufficientInput);
  if (input.refusal) return;
  const FloatBox control = ReadFloatBox(view, Box::YCont);
  if (control.refusal) return;
  ChannelProblem problem = input.problem;
  problem.controlDepth = control.value;
  const int rowCount = ShownRowCount(view);

  // A compute writes the critical depth it traced from into the control box when that was empty,
  // so a box holding the critical depth as shown ("0.1" in a file for "0.10") may stand for an
  // empty one.
  const bool criticalInBox = problem.controlDepth != 0.0f &&
                             FormatFixed2(problem.controlDepth) == view.labelText(ResultLabel::CriticalDepth);
  std::optional<ComputedProfile> profile;
  for (const bool emptied : {false, true}) {
    if (emptied && !criticalInBox) break;
    ChannelProblem tried = problem;
    if (emptied) tried.controlDepth = 0.0f;
    const ProfileResult run = ChannelProfile(tried);
    if (ShowsRun(view, run, rowCount)) {
      profile = ProfileOfComputedRun(tried, run);
      break;
    }
  }
  if (!profile) profile = ProfileFromShownDepths(view, problem, rowCount);
  if (!profile) return;
  TakeShownTexts(view, *profile);
  view.setComputedProfile(std::move(profile));
}

}  // namespace corvane
