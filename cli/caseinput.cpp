#include "cli/caseinput.h"

#include "engine/commands.h"

namespace corvane::cli {

// Collects a case as named texts and plays it into a form. SetCaseField only stores: values are
// not checked there, a repeated name keeps its last value, and an unknown name leaves the input as
// it was. ApplyCase does the checking as it goes and returns at the first refusal, so steps before
// that one stay applied to the form. Its error texts pass through Quoted, which shortens but does
// not escape; EscapedText is the separate step that makes a text fit for a terminal.
bool SetCaseField(CaseInput& input, std::string_view name, std::string value) {
  if (name == "units") input.units = std::move(value);
  else if (name == "shape") input.shape = std::move(value);
  else if (name == "title") input.title = std::move(value);
  else {
    for (int i = 0; i < 7; ++i)
      if (name == kBoxOptionNames[i]) {
        input.boxes[i] = std::move(value);
        return true;
      }
    return false;
  }
  return true;
}

std::string ApplyCase(MemoryForm& form, const CaseInput& input) {
  if (input.units) {
    if (*input.units == "si") ChooseSIUnits(form);
    else if (*input.units == "english") ChooseEnglishUnits(form);
    else return "unknown units '" + *input.units + "'";
  }
  if (input.shape) {
    static constexpr std::string_view kShapes[] = {"trapezoidal", "circular", "ushaped", "elongated"};
    int index = 0;
    for (int i = 0; i < 4; ++i)
      if (*input.shape == kShapes[i]) index = i + 1;
    if (index == 0) return "unknown shape '" + *input.shape + "'";
    SelectChannelType(form, index);
  }
  if (input.title) ApplyCustomChannelName(form, *input.title, CustomNamePreselection(form));
  for (int i = 0; i < 7; ++i)
    if (input.boxes[i]) form.setBoxText(kAllBoxes[i], *input.boxes[i]);
  return {};
}

}  // namespace corvane::cli
