// SPDX-License-Identifier: GPL-3.0-or-later
#include "form/commands.h"

#include <cmath>
#include <string>

#include "engine/boxread.h"
#include "form/channelinput.h"
#include "engine/shape.h"
#include "form/display.h"
#include "form/grid.h"
#include "engine/profile.h"
#include "engine/texts.h"
#include "messages/catalogue.h"
#include "messages/report.h"

namespace corvane {
namespace {

// A type without a side row only hides it; the old caption stays behind it until a type with a
// side row is chosen.
void SetSideRowFor(MainView& view, ChannelType type) {
  if (HasSideRow(type)) view.setSideCaption(SideCaption(type, CheckedUnits(view)));
  view.setSideRowVisible(HasSideRow(type));
}

// A side caption in the length unit follows the units chosen.
void FollowUnits(MainView& view, UnitSystem units) {
  // With no type checked there is no caption to follow, so nothing changes. The units come in as
  // an argument rather than from the check marks.
  const std::optional<ChannelType> type = CheckedChannelType(view);
  if (type && SideCaptionFollowsUnits(*type)) view.setSideCaption(SideCaption(*type, units));
}

// Check marks, size caption and side row of a type: shared by the menu and the name dialog.
void ApplyTypeLayout(MainView& view, ChannelType type) {
  // The loop clears the other marks while setting this one, so a single type stays checked for
  // Compute to read.
  for (ChannelType each : kAllChannelTypes) view.setChannelTypeChecked(each, each == type);
  view.setDiamWidthCaption(FactsOf(type).sizeCaption);
  SetSideRowFor(view, type);
}

void Compute(MainView& view) {
  const UnitSystem units = view.isEnglishChecked() ? UnitSystem::English : UnitSystem::SI;
  ChannelProblem p;
  p.units = units;
  // Each box is checked as it is read, in the order of the form.
  std::optional<Message> refusal;
  const auto read = [&](FloatBox box, float& field) {
    field = box.value;
    refusal = std::move(box.refusal);
    return !refusal;
  };
  const auto positive = [&](Box box, float& field) {
    return read(ReadPositiveBox(view, box, MessageId::InsufficientInput), field);
  };
  if (!positive(Box::XL, p.length) || !positive(Box::Q, p.discharge) || !positive(Box::D, p.width) ||
      !positive(Box::RN, p.manningN) || !read(ReadFloatBox(view, Box::SO), p.invertSlope))
    return view.showMessage(*refusal);
  if (p.invertSlope == 0.0f) return view.showMessage(CatalogueMessage(MessageId::SlopeError));
  if (!read(ReadFloatBox(view, Box::YCont), p.controlDepth)) return view.showMessage(*refusal);
  if (p.controlDepth < 0.0f) return view.showMessage(CatalogueMessage(MessageId::ControlDepthError));

  const std::optional<ChannelType> checked = CheckedChannelType(view);
  const SideMeaning sideMeaning = checked ? FactsOf(*checked).side : SideMeaning::None;
  if (sideMeaning == SideMeaning::SideSlope) {
    if (!read(ReadFloatBox(view, Box::Slope), p.sideSlope)) return view.showMessage(*refusal);
    if (p.sideSlope == 0.0f) view.setBoxText(Box::Slope, "0");
  } else if (sideMeaning == SideMeaning::SideHeight) {
    const std::optional<double> side = ReadBoxNumber(view.boxText(Box::Slope));
    if (!side) return view.showMessage(CatalogueMessage(MessageId::InputError));
    p.sideHeight = *side;
    if (p.sideHeight == 0.0) view.setBoxText(Box::Slope, "0");
  } else if (sideMeaning == SideMeaning::Rise) {
    float rise = 0;
    if (!positive(Box::Slope, rise)) return view.showMessage(*refusal);
    p.sideHeight = rise;
  }

  ClearResultsGrid(view);
  ClearResultLabels(view);

  p.channelType = CheckedChannelType(view);
  if (!p.channelType) {
    view.showMessage(CatalogueMessage(MessageId::ChannelTypeUnknown));
  } else {
    const ProfileResult result = ChannelProfile(p);
    ShowComputedProfile(view, p, result);
  }
  view.setTopRow(1);
}

}  // namespace

void InitializeMainWindow(MainView& view) {
  SetupResultsGrid(view);
  view.setEnglishChecked(true);
}

void CheckNumericEntry(MainView& view, Box box) {
  const std::string text = view.boxText(box);
  if (ReadBoxNumber(text)) return;
  view.beep();
  // In a window that filters every change, this call runs the filter again on the empty text, so
  // ReadBoxNumber has to accept an empty text or the two would call each other without end.
  view.setBoxText(box, "");
  view.showMessage(CatalogueMessage(MessageId::InputError));
}

void EnterBoxText(MainView& view, Box box, std::string_view text) {
  view.setBoxText(box, text);
  CheckNumericEntry(view, box);
}

void ComputeProfile(MainView& view) {
  try {
    // Nothing is rolled back on an exception: results already cleared or partly written stay as
    // they are when the report is shown.
    Compute(view);
  } catch (...) {
    ReportUnexpectedError(view);
  }
}

void ClearResultLabels(MainView& view) {
  for (ResultLabel label : kAllResultLabels) view.setLabelText(label, "");
}

void ClearInputs(MainView& view) {
  for (Box box : kAllBoxes) view.setBoxText(box, "");
}

bool NoProfile(MainView& view) {
  // The side box is not asked for, because not every type uses it.
  for (Box box : {Box::XL, Box::Q, Box::D, Box::RN, Box::SO, Box::YCont})
    if (view.boxText(box).empty()) return true;
  // A block of several blank cells still gives tabs or carriage returns, so this mostly catches a
  // single blank cell; the Distance cell of row 1 settles the rest.
  if (view.clipText().empty()) return true;
  view.setCurrentRow(1);
  view.setCurrentCol(0);
  return view.cellText(1, 0).empty();
}

bool RequireProfile(MainView& view, MessageId refusal) {
  if (!NoProfile(view)) return true;
  view.showMessage(CatalogueMessage(refusal));
  return false;
}

void SelectChannelType(MainView& view, ChannelType type) {
  view.stopTitleBlink();
  view.setTitle(FactsOf(type).title);
  view.setTitleVisible(true);
  ApplyTypeLayout(view, type);
}

void SelectChannelType(MainView& view, int menuIndex) {
  if (const auto type = ChannelTypeOfMenuIndex(menuIndex)) SelectChannelType(view, *type);
}

void ChooseEnglishUnits(MainView& view) {
  // Only the check marks and perhaps the side caption change. Numbers in the boxes and the table
  // are not converted; the next compute reads the same figures in the new units.
  view.setSIChecked(false);
  view.setEnglishChecked(true);
  FollowUnits(view, UnitSystem::English);
}

void ChooseSIUnits(MainView& view) {
  view.setEnglishChecked(false);
  view.setSIChecked(true);
  FollowUnits(view, UnitSystem::SI);
}

void ApplyCustomChannelName(MainView& view, std::string_view title, std::optional<ChannelType> type) {
  view.setTitle(title);
  view.setTitleVisible(true);
  view.stopTitleBlink();
  // The compute takes its type from the check marks and not from the title, so a new name without
  // a type changes nothing in the calculation.
  if (type) ApplyTypeLayout(view, *type);
}

ChannelType CustomNamePreselection(const MainView& view) {
  return CheckedChannelType(view).value_or(ChannelType::Trapezoidal);
}

std::string CustomNameProposal(const MainView& view) {
  std::string title = view.title();
  return title == kPlaceholderTitle ? std::string() : title;
}

}  // namespace corvane
