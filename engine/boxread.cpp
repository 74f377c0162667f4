// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/boxread.h"

#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <string>

#include "engine/charconv.h"

namespace corvane {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Matches [+-]? digits* ('.' digits*)? with at least one digit.
std::size_t MatchDecimal(std::string_view s) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    std::size_t j = i + 1, frac = 0;
    while (j < s.size() && IsDigit(s[j])) ++j, ++frac;
    if (digits + frac > 0) return j;
  }
  return digits > 0 ? i : 0;
}

std::string_view SkipBlanks(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  return s.substr(i);
}

// strtod follows LC_NUMERIC, which a GUI program takes from the user's environment; numbers
// in boxes and files always use a point.
locale_t CLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return c;
}

}  // namespace

std::size_t LeadingNumberLength(std::string_view text) { return MatchDecimal(SkipBlanks(text)); }

double ReadLeadingNumber(std::string_view text) {
  std::string_view s = SkipBlanks(text);
  std::size_t n = MatchDecimal(s);
  if (n == 0) return 0.0;
  // from_chars rounds correctly as strtod does, and needs neither a copy nor a locale; it takes no
  // plus sign, and leaves a value beyond the double range (either way) to strtod.
  const std::string_view number = s.substr(0, n);
  const std::string_view unsigned_ = number.front() == '+' ? number.substr(1) : number;
  double value = 0.0;
  const auto [end, ec] = FromChars(unsigned_.data(), unsigned_.data() + unsigned_.size(), value);
  if (ec == std::errc{} && end == unsigned_.data() + unsigned_.size()) return value;
  return strtod_l(std::string(number).c_str(), nullptr, CLocale());
}

bool IsPlainDecimal(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && text[i] == '-') ++i;
  std::size_t digits = 0, points = 0;
  for (; i < text.size(); ++i) {
    if (IsDigit(text[i])) ++digits;
    else if (text[i] == '.' && ++points == 1) continue;
    else return false;
  }
  return digits > 0;
}

std::optional<double> ReadBoxNumber(std::string_view text) {
  if (text.empty() || text == "." || text == "-" || text == "-.") return 0.0;
  if (!IsPlainDecimal(text)) return std::nullopt;
  return ReadLeadingNumber(text);
}

}  // namespace corvane
