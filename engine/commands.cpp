/*
 * Carries out the main window's commands on a MainView, keeping no state of its own: inputs, check
 * marks, captions and results are read from the view and written back to it. A compute reads and
 * checks the boxes, clears the old results, runs the profile function of the checked channel type
 * and hands the outcome to ShowProfileResult. The channel type lives in four menu check marks and
 * the units in the English mark, so choosing either also renews the side caption that depends on
 * it. Menu indexes 1 to 4 double as ChannelType values.
 */
#include "engine/commands.h"

#include <cmath>
#include <cfloat>
#include <exception>
#include <string>

#include "engine/boxread.h"
#include "engine/display.h"
#include "engine/grid.h"
#include "engine/profile.h"
#include "messages/catalogue.h"
#include "messages/report.h"

namespace corvane {
namespace {

struct OutOfFloatRange : std::exception {
  const char* what() const noexcept override { return "value beyond the float range"; }
};

// A box read by the box-reading rule and stored as a float, as every problem field is.
float ReadFloatBox(const MainView& view, Box box) {
  const double v = ReadLeadingNumber(view.boxText(box));
  // Written as a negated test so that NaN fails it too. 1e39 is refused, since the largest float
  // is about 3.4e38; a number too small for a float, such as 1e-50, becomes 0 and counts as a zero
  // entry.
  if (!(std::fabs(v) <= FLT_MAX)) throw OutOfFloatRange{};
  return static_cast<float>(v);
}

// Side rows are shown for the trapezoid and the elongated circle only.
bool HasSideRow(ChannelType t) { return t == ChannelType::Trapezoidal || t == ChannelType::Elongated; }

void SetSideRowFor(MainView& view, ChannelType type) {
  if (type == ChannelType::Trapezoidal) view.setSideCaption("Side Slope, m");
  if (type == ChannelType::Elongated)
    view.setSideCaption(view.isEnglishChecked() ? "Side Height, ft" : "Side Height, m");
  view.setSideRowVisible(HasSideRow(type));
}

// Check marks, size caption and side row of a type: shared by the menu and the name dialog.
void ApplyTypeLayout(MainView& view, ChannelType type) {
  const int index = static_cast<int>(type);
  // Sets all four marks, so that just one stays on and CheckedChannelType finds this type.
  for (int i = 1; i <= 4; ++i) view.setChannelTypeChecked(i, i == index);
  view.setDiamWidthCaption(DiamWidthCaption(type));
  SetSideRowFor(view, type);
}

// Reads the boxes in a fixed order and stops with a message at the first required one that is
// zero. These returns, and a throw from ReadFloatBox, come before the clearing, so the previous
// results stay on screen.
void Compute(MainView& view) {
  const UnitSystem units = view.isEnglishChecked() ? UnitSystem::English : UnitSystem::SI;
  ChannelProblem p;
  p.units = units;
  const Message& insufficient = CatalogueMessage(MessageId::InsufficientInput);
  if ((p.length = ReadFloatBox(view, Box::XL)) == 0.0f) return view.showMessage(insufficient);
  if ((p.discharge = ReadFloatBox(view, Box::Q)) == 0.0f) return view.showMessage(insufficient);
  if ((p.width = ReadFloatBox(view, Box::D)) == 0.0f) return view.showMessage(insufficient);
  if ((p.manningN = ReadFloatBox(view, Box::RN)) == 0.0f) return view.showMessage(insufficient);
  if ((p.invertSlope = ReadFloatBox(view, Box::SO)) == 0.0f)
    return view.showMessage(CatalogueMessage(MessageId::SlopeError));
  // A control depth of zero is passed on, not refused; ShowProfileResult can later replace the box
  // text with the depth the run used.
  p.controlDepth = ReadFloatBox(view, Box::YCont);

  if (view.isChannelTypeChecked(1)) {
    p.sideSlope = ReadFloatBox(view, Box::Slope);
    // A side value of zero is allowed: a slope of 0 gives vertical walls. The box then shows 0,
    // the value the run uses, in place of whatever text was read as zero.
    if (p.sideSlope == 0.0f) view.setBoxText(Box::Slope, "0");
  } else if (view.isChannelTypeChecked(4)) {
    p.sideHeight = ReadLeadingNumber(view.boxText(Box::Slope));
    if (p.sideHeight == 0.0) view.setBoxText(Box::Slope, "0");
  }

  ClearResultsGrid(view);
  ClearResultLabels(view);

  // Looked up after the clearing, so an unknown type leaves no old results beside its message.
  p.channelType = CheckedChannelType(view);
  if (!p.channelType) {
    view.showMessage(CatalogueMessage(MessageId::ChannelTypeUnknown));
  } else {
    ProfileResult result;
    switch (*p.channelType) {
      case ChannelType::Trapezoidal:
        result = TrapProfile(p.units, p.length, p.width, p.manningN, p.invertSlope, p.discharge,
                             p.controlDepth, p.sideSlope);
        break;
      case ChannelType::Circular:
        result = CircProfile(p.units, p.length, p.width, p.manningN, p.invertSlope, p.discharge,
                             p.controlDepth);
        break;
      case ChannelType::UShaped:
        result = UProfile(p.units, p.length, p.width, p.manningN, p.invertSlope, p.discharge,
                          p.controlDepth);
        break;
      case ChannelType::Elongated:
        result = ElongProfile(p.units, p.length, p.width, p.manningN, p.invertSlope, p.discharge,
                              p.controlDepth, p.sideHeight);
        break;
    }
    ShowProfileResult(view, result);
  }
  view.setTopRow(1);
}

}  // namespace

std::string_view ChannelTitle(ChannelType type) {
  switch (type) {
    case ChannelType::Trapezoidal: return "TRAPEZOIDAL CHANNEL";
    case ChannelType::Circular: return "CIRCULAR CHANNEL";
    case ChannelType::UShaped: return "U-SHAPED CHANNEL";
    case ChannelType::Elongated: return "ELONGATED CIRCULAR CHANNEL";
  }
  return {};
}

std::string_view DiamWidthCaption(ChannelType type) {
  return type == ChannelType::Trapezoidal ? "Width" : "Diameter";
}

std::optional<ChannelType> CheckedChannelType(const MainView& view) {
  // Should more than one mark be on, the lowest index wins.
  for (int i = 1; i <= 4; ++i)
    if (view.isChannelTypeChecked(i)) return static_cast<ChannelType>(i);
  return std::nullopt;
}

UnitSystem CheckedUnits(const MainView& view) {
  // The SI mark is not consulted: with neither mark set the units are SI.
  return view.isEnglishChecked() ? UnitSystem::English : UnitSystem::SI;
}

void InitializeMainWindow(MainView& view) {
  SetupResultsGrid(view);
  view.setEnglishChecked(true);
}

void CheckNumericEntry(MainView& view, Box box) {
  const std::string text = view.boxText(box);
  // On the way to -.5 a box holds - and then -., so these beginnings have to pass if the check
  // runs during typing.
  if (text.empty() || text == "." || text == "-" || text == "-." || IsPlainDecimal(text)) return;
  view.beep();
  view.setBoxText(box, "");
  view.showMessage(CatalogueMessage(MessageId::InputError));
}

void ComputeProfile(MainView& view) {
  try {
    Compute(view);
  } catch (...) {
    // Still inside the handler, so the exception is there for the report to examine. Values beyond
    // the float range end up here as well.
    ReportUnexpectedError(view);
  }
}

void ClearResultLabels(MainView& view) {
  for (ResultLabel label : kAllResultLabels) view.setLabelText(label, "");
}

void ClearInputs(MainView& view) {
  for (Box box : kAllBoxes) view.setBoxText(box, "");
}

// More than a query: once the boxes and the clip text are found filled, it moves the current cell
// to row 1, column 0. The side box is not among those asked for; two of the four types do not show
// it.
bool NoProfile(MainView& view) {
  for (Box box : {Box::XL, Box::Q, Box::D, Box::RN, Box::SO, Box::YCont})
    if (view.boxText(box).empty()) return true;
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

void SelectChannelType(MainView& view, int index) {
  // Tested before the cast and before the view changes, so an index outside 1 to 4 has no effect.
  if (index < 1 || index > 4) return;
  const auto type = static_cast<ChannelType>(index);
  view.stopTitleBlink();
  view.setTitle(ChannelTitle(type));
  view.setTitleVisible(true);
  ApplyTypeLayout(view, type);
}

void ChooseEnglishUnits(MainView& view) {
  view.setSIChecked(false);
  view.setEnglishChecked(true);
  if (CheckedChannelType(view) == ChannelType::Elongated) view.setSideCaption("Side Height, ft");
}

void ChooseSIUnits(MainView& view) {
  view.setEnglishChecked(false);
  view.setSIChecked(true);
  if (CheckedChannelType(view) == ChannelType::Elongated) view.setSideCaption("Side Height, m");
}

void ApplyCustomChannelName(MainView& view, std::string_view title, int chanType) {
  view.setTitle(title);
  view.setTitleVisible(true);
  view.stopTitleBlink();
  // The title is taken in any case; a type outside 1 to 4 just leaves marks, captions and side row
  // as they were.
  if (chanType >= 1 && chanType <= 4) ApplyTypeLayout(view, static_cast<ChannelType>(chanType));
}

int CustomNamePreselection(const MainView& view) {
  const auto type = CheckedChannelType(view);
  return type ? static_cast<int>(*type) : 1;
}

std::string CustomNameProposal(const MainView& view) {
  std::string title = view.title();
  return title == kPlaceholderTitle ? std::string() : title;
}

}  // namespace corvane
