// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/charconv.h"

#include <fmt/format.h>
#include <locale.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace corvane {

// libstdc++ announces complete floating-point conversions; libc++ before 17 has none for doubles.
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
std::to_chars_result ToCharsFixed(char* first, char* last, double value) {
  return std::to_chars(first, last, value, std::chars_format::fixed);
}
std::to_chars_result ToCharsFixed(char* first, char* last, double value, int precision) {
  return std::to_chars(first, last, value, std::chars_format::fixed, precision);
}
std::to_chars_result ToCharsScientific(char* first, char* last, double value, int precision) {
  return std::to_chars(first, last, value, std::chars_format::scientific, precision);
}
std::from_chars_result FromChars(const char* first, const char* last, double& value, std::chars_format format) {
  return std::from_chars(first, last, value, format);
}
#else
// The portable versions are declared in the header, so these calls compile although the bodies
// come further down. Pointers and error codes pass through unchanged, and callers use the same
// names in either branch.
std::to_chars_result ToCharsFixed(char* first, char* last, double value) {
  return portable::ToCharsFixed(first, last, value);
}
std::to_chars_result ToCharsFixed(char* first, char* last, double value, int precision) {
  return portable::ToCharsFixed(first, last, value, precision);
}
std::to_chars_result ToCharsScientific(char* first, char* last, double value, int precision) {
  return portable::ToCharsScientific(first, last, value, precision);
}
std::from_chars_result FromChars(const char* first, const char* last, double& value, std::chars_format format) {
  return portable::FromChars(first, last, value, format);
}
#endif

namespace portable {
namespace {

// All or nothing: the length is checked before the first character is written, so a range that is
// too short stays untouched. No terminating null is added.
std::to_chars_result Put(char* first, char* last, std::string_view text) {
  if (text.size() > static_cast<std::size_t>(last - first)) return {last, std::errc::value_too_large};
  for (char c : text) *first++ = c;
  return {first, std::errc{}};
}

template <typename... Args>
std::to_chars_result Format(char* first, char* last, fmt::format_string<Args...> format, Args&&... args) {
  const auto size = static_cast<std::size_t>(last - first);
  const auto result = fmt::format_to_n(first, size, format, std::forward<Args>(args)...);
  // fmt writes at most size characters but reports the length of the full text, which is how
  // truncation shows. A text of 12 into a range of 10 gives value_too_large with the first 10
  // already written, unlike Put.
  if (result.size > size) return {last, std::errc::value_too_large};
  return {result.out, std::errc{}};
}

// strtod reads numbers as the C locale does, whatever the program's.
locale_t CLocale() {
  // Made on the first call and kept for the rest of the program, so later conversions reuse it.
  // Under a locale with a decimal comma, plain strtod would stop at the point in 1.5.
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return c;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::to_chars_result ToCharsFixed(char* first, char* last, double value) {
  if (!std::isfinite(value)) return Format(first, last, "{}", value);
  // From 2^53 every double is a whole number and its exact digits are as short as any that read
  // back; below, the shortest digits that read back, written out without an exponent.
  if (std::fabs(value) >= 0x1p53) return Format(first, last, "{:.0f}", value);
  char shortest[32];
  const auto n = static_cast<std::size_t>(fmt::format_to_n(shortest, sizeof shortest, "{}", value).out - shortest);
  const std::string_view s(shortest, n);
  std::string text;
  std::size_t i = 0;
  if (s[0] == '-') {
    text += '-';
    i = 1;
  }
  std::string digits;
  int point = 0;  // the value is 0.digits * 10^point
  bool afterPoint = false;
  // Gathers the digits without leading zeros and tracks where the point falls. 12.5 gives 125 and
  // point 2; 0.05 gives 5 and point -1, as each zero between the point and the first digit moves
  // it down by one.
  for (; i < s.size() && s[i] != 'e'; ++i) {
    if (s[i] == '.') {
      afterPoint = true;
    } else if (digits.empty() && s[i] == '0') {
      point -= afterPoint;
    } else {
      digits += s[i];
      point += !afterPoint;
    }
  }
  if (i < s.size()) {
    int exponent = 0;
    for (std::size_t j = i + 1; j < s.size(); ++j)
      if (IsDigit(s[j])) exponent = exponent * 10 + (s[j] - '0');
    // 1.5e-07 leaves the loop as 15 with point 1; the exponent makes that -6, and the text becomes
    // 0.00000015.
    point += s[i + 1] == '-' ? -exponent : exponent;
  }
  // Only zero has no digits left. A minus sign already in text stays, so negative zero is written
  // as -0.
  if (digits.empty()) {
    text += '0';
  } else if (point <= 0) {
    text += "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
  } else if (static_cast<std::size_t>(point) >= digits.size()) {
    text += digits + std::string(static_cast<std::size_t>(point) - digits.size(), '0');
  } else {
    text += digits.substr(0, static_cast<std::size_t>(point)) + '.' + digits.substr(static_cast<std::size_t>(point));
  }
  return Put(first, last, text);
}

std::to_chars_result ToCharsFixed(char* first, char* last, double value, int precision) {
  return Format(first, last, "{:.{}f}", value, precision);
}

std::to_chars_result ToCharsScientific(char* first, char* last, double value, int precision) {
  return Format(first, last, "{:.{}e}", value, precision);
}

// Checks the grammar by hand, then converts: words through strtod_l, short plain decimals by one
// division, the rest through strtod_l on a copy. On every error value keeps what it held; the
// pointer is first for text that is no number, and the end of the number when it is out of range.
std::from_chars_result FromChars(const char* first, const char* last, double& value, std::chars_format format) {
  // The text from_chars would take; strtod takes more (blanks, a plus sign, hexadecimal).
  const char* p = first;
  if (p != last && *p == '-') ++p;
  const char* const unsigned_ = p;
  if (p != last && !IsDigit(*p) && *p != '.') {
    // inf, infinity, nan, nan(...): strtod reads them as from_chars does.
    const std::string text(unsigned_, last);
    if (text.empty() || (text[0] != 'i' && text[0] != 'I' && text[0] != 'n' && text[0] != 'N'))
      return {first, std::errc::invalid_argument};
    char* end = nullptr;
    const double read = strtod_l(text.c_str(), &end, CLocale());
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    value = *first == '-' ? -read : read;
    return {unsigned_ + (end - text.c_str()), std::errc{}};
  }
  // Up to 15 significant digits and their power of ten are exact doubles: one division rounds
  // as strtod does, without its long double arithmetic (slow where it is done in software).
  std::size_t digits = 0, significant = 0;
  std::uint64_t mantissa = 0;
  int decimals = 0;
  const auto digit = [&](char c, bool fraction) {
    ++digits;
    if (significant > 0 || c != '0') {
      ++significant;
      // Digits past the fifteenth are counted but not added; the mantissa is then incomplete and
      // the division below is not used.
      if (significant <= 15) mantissa = mantissa * 10 + static_cast<unsigned>(c - '0');
    }
    // Zeros before the first significant digit count as decimals too: 0.0025 gives mantissa 25 and
    // decimals 4, so 25 / 10000.
    if (fraction && significant <= 15) ++decimals;
  };
  for (; p != last && IsDigit(*p); ++p) digit(*p, false);
  if (p != last && *p == '.')
    for (++p; p != last && IsDigit(*p); ++p) digit(*p, true);
  if (digits == 0) return {first, std::errc::invalid_argument};
  const bool exponentAllowed = (format & std::chars_format::scientific) == std::chars_format::scientific;
  bool exponent = false;
  if (exponentAllowed && p != last && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    if (q != last && (*q == '+' || *q == '-')) ++q;
    // An exponent mark without digits is not part of the number: 1e+ reads as 1 and the pointer
    // stays at the e.
    if (q != last && IsDigit(*q)) {
      while (q != last && IsDigit(*q)) ++q;
      p = q;
      exponent = true;
    }
  }
  // Scientific alone demands an exponent, general takes it or not, and fixed reads 2.5e3 as 2.5,
  // stopping at the e.
  if (format == std::chars_format::scientific && !exponent) return {first, std::errc::invalid_argument};
  if (!exponent && significant <= 15) {
    static constexpr double kPowers[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    // Powers of ten are exact doubles up to 1e22. A text of 0. followed by 30 zeros and a 1 has 31
    // decimals, past the table, and goes on to strtod_l.
    if (decimals <= 22) {
      const double read = static_cast<double>(mantissa) / kPowers[decimals];
      value = *first == '-' ? -read : read;
      return {p, std::errc{}};
    }
  }

  // The copy ends where the checks above stopped and supplies the null strtod_l needs, so it
  // cannot read on into text they left out.
  const std::string text(first, p);
  errno = 0;
  const double read = strtod_l(text.c_str(), nullptr, CLocale());
  // Out of range as from_chars has it: beyond the largest double, or below the smallest above 0.
  bool nonZero = false;
  for (char c : text) {
    // Digits of the exponent must not count: 0e5 is a true zero, while 1e-400 reads as 0 despite
    // its digit 1 and is out of range.
    if (c == 'e' || c == 'E') break;
    nonZero = nonZero || (c >= '1' && c <= '9');
  }
  if (std::isinf(read) || (read == 0 && nonZero)) return {p, std::errc::result_out_of_range};
  value = read;
  return {p, std::errc{}};
}

}  // namespace portable
// An infinity or NaN comes back as its word, and a failed conversion as an empty string.
std::string PlainNumber(double value) {
  char buf[400];  // the longest, the smallest subnormal, takes 327
  const auto [end, ec] = ToCharsFixed(buf, buf + sizeof buf, value);
  return ec == std::errc{} ? std::string(buf, end) : std::string();
}

}  // namespace corvane
