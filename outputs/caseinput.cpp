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

namespace {

// The length of the UTF-8 character at s[i] with its code point, or 0 when the bytes there are
// not one.
std::size_t Utf8Char(std::string_view s, std::size_t i, char32_t& cp) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  const std::size_t len = b0 < 0x80 ? 1 : (b0 & 0xE0) == 0xC0 ? 2 : (b0 & 0xF0) == 0xE0 ? 3 : (b0 & 0xF8) == 0xF0 ? 4 : 0;
  if (len == 0 || s.size() - i < len) return 0;
  cp = len == 1 ? b0 : b0 & (0x7F >> len);
  for (std::size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

}  // namespace

std::string EscapedText(std::string_view text, bool keepLineFeeds) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    char32_t cp = 0;
    const std::size_t len = Utf8Char(text, i, cp);
    if (len == 0) {
      out += "\xEF\xBF\xBD";
      ++i;
      continue;
    }
    const bool control = cp < 0x20 || (cp >= 0x7F && cp < 0xA0);
    if (!control || (cp == '\n' && keepLineFeeds)) {
      out.append(text, i, len);
    } else {
      static constexpr char kShort[] = "btnvfr";  // \v has no JSON form: written \u000b below
      if (cp >= 0x08 && cp <= 0x0D && cp != 0x0B) {
        (out += '\\') += kShort[cp - 0x08];
      } else {
        constexpr char kHex[] = "0123456789abcdef";
        out += "\\u00";
        out += kHex[cp >> 4];
        out += kHex[cp & 15];
      }
    }
    i += len;
  }
  return out;
}

}  // namespace corvane::outputs
