// SPDX-License-Identifier: GPL-3.0-or-later
#include "outputs/caseinput.h"

#include <optional>

#include "engine/shape.h"
#include "form/commands.h"
#include "engine/texts.h"
#include "files/profilefile.h"

namespace corvane::outputs {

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
    if (*input.units == UnitsCliName(UnitSystem::SI)) ChooseSIUnits(form);
    else if (*input.units == UnitsCliName(UnitSystem::English)) ChooseEnglishUnits(form);
    else return "unknown units " + Quoted(*input.units);
  }
  if (input.shape) {
    std::optional<ChannelType> type;
    for (const ShapeFacts& names : kShapeFacts)
      if (*input.shape == names.cliName) type = names.type;
    if (!type) return "unknown shape " + Quoted(*input.shape);
    SelectChannelType(form, MenuIndexOf(*type));
  }
  if (input.title) {
    if (std::string refusal = TitleRefusal(*input.title); !refusal.empty()) return refusal;
    ApplyCustomChannelName(form, *input.title, CustomNamePreselection(form));
  }
  for (int i = 0; i < 7; ++i)
    if (input.boxes[i]) EnterBoxText(form, kAllBoxes[i], *input.boxes[i]);
  return {};
}

std::string TitleRefusal(std::string_view title) {
  switch (ProfileTitleFault(title)) {
    case TitleFault::None: return {};
    case TitleFault::LineBreak: return "a title is one line: it cannot hold a line break";
    case TitleFault::NotWindows1252:
      return "the title " + Quoted(title) +
             " holds characters a profile file cannot hold (it keeps the Windows-1252 characters only)";
    case TitleFault::TooLong: return "a title this long does not fit on the line of a profile file";
  }
  return {};
}

std::string Quoted(std::string_view text) {
  constexpr std::size_t kMaxChars = 80;
  std::size_t end = 0, chars = 0;
  // Counted in UTF-8 characters: a cut never splits one.
  for (; end < text.size(); ++end)
    if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80 && chars++ == kMaxChars) break;
  return "'" + std::string(text.substr(0, end)) + (end < text.size() ? "...'" : "'");
}

}  // namespace corvane::outputs
