// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/display.h"

#include "engine/format.h"
#include "engine/grid.h"
#include "messages/catalogue.h"

namespace corvane {

std::string DepthLabelText(const ProfileResult& result, int i) {
  if (i < 0 || i >= result.labelCount || i >= 4) return {};
  // Entries 0 and 1 are the normal depth and area, so only they turn into dashes; the critical
  // values are still shown.
  const bool absent = !result.hasNormalDepth && i < 2;
  return absent ? "----" : FormatFixed2(result.labels[i]);
}

void ShowProfileResult(MainView& view, const ProfileResult& result) {
  view.setCurrentRow(1);
  constexpr ResultLabel kDepthLabels[4] = {ResultLabel::NormalDepth, ResultLabel::NormalArea,
                                           ResultLabel::CriticalDepth, ResultLabel::CriticalArea};
  // A result with fewer than four labels leaves the others with their old text, so the caller has
  // to clear them first, as Compute does.
  for (int i = 0; i < result.labelCount && i < 4; ++i) {
    view.setLabelText(kDepthLabels[i], DepthLabelText(result, i));
  }
  if (result.control) view.setLabelText(ResultLabel::Control, ControlWord(*result.control));
  // Overwrites the user's entry with the depth the run used.
  if (result.controlDepthUsed) view.setBoxText(Box::YCont, FormatFixed2(*result.controlDepthUsed));
  for (int i = 0; i < result.rowCount && i < kMaxProfileRows; ++i) WriteProfileRow(view, result.rows[i]);
  // Comes last, so the rows a failed run did deliver are already in the grid when its message is
  // shown.
  switch (result.failure) {
    case GeometryFailure::None: break;
    case GeometryFailure::Short: view.showMessage(CatalogueMessage(MessageId::GeometryShort)); break;
    case GeometryFailure::Long: view.showMessage(CatalogueMessage(MessageId::GeometryLong)); break;
  }
}

}  // namespace corvane
