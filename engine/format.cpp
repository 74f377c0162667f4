// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/format.h"

#include "engine/charconv.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace corvane {

namespace {

constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

std::string_view ToChars(double value, char* first, char* last) {
  auto [end, ec] = ToCharsFixed(first, last, value, 2);
  if (ec != std::errc{}) return {};
  return {first, static_cast<std::size_t>(end - first)};
}

}  // namespace

std::string_view FormatFixed2(float value, Fixed2Buffer& buf) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  const unsigned biased = (bits >> 23) & 0xff;
  // Beyond 2^50 (and infinities, NaN) the library's exact conversion; every such float is whole.
  if (biased >= 127 + 50) return ToChars(value, buf.data(), buf.data() + buf.size());

  // The value is m * 2^e exactly, so its hundredths are 100 m * 2^e, rounded half to even as printf
  // rounds an exact tie: all in integers.
  const std::uint64_t m = biased ? (bits & 0x7fffff) | 0x800000 : bits & 0x7fffff;
  const int e = biased ? static_cast<int>(biased) - 150 : -149;
  std::uint64_t hundredths;
  if (e >= 0) {
    hundredths = (100 * m) << e;
  } else if (e > -40) {
    const std::uint64_t scaled = 100 * m;
    const int shift = -e;
    hundredths = scaled >> shift;
    const std::uint64_t rest = scaled & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    // Without a branch: which way a value rounds is as good as random.
    hundredths += static_cast<std::uint64_t>(rest > half) | (static_cast<std::uint64_t>(rest == half) & hundredths & 1);
  } else {
    hundredths = 0;  // below 2^-16 of a hundredth
  }

  char* const end = buf.data() + buf.size();
  char* p = end - 2;
  std::memcpy(p, kPairs + 2 * (hundredths % 100), 2);
  *--p = '.';
  std::uint64_t whole = hundredths / 100;
  while (whole >= 100) {
    p -= 2;
    std::memcpy(p, kPairs + 2 * (whole % 100), 2);
    whole /= 100;
  }
  if (whole >= 10) {
    p -= 2;
    std::memcpy(p, kPairs + 2 * whole, 2);
  } else {
    *--p = static_cast<char>('0' + whole);
  }
  // A value that rounds to zero shows as "0.00" whatever its sign: a pipe traced to its crown has a
  // top width of a few millionths below zero.
  if ((bits >> 31) && hundredths != 0) *--p = '-';
  return {p, static_cast<std::size_t>(end - p)};
}

std::string FormatFixed2(double value) {
  if (static_cast<double>(static_cast<float>(value)) == value) {
    Fixed2Buffer buf;
    return std::string(FormatFixed2(static_cast<float>(value), buf));
  }
  char buf[400];  // enough for DBL_MAX in fixed notation
  std::string_view text = ToChars(value, buf, buf + sizeof buf);
  if (text == "-0.00") text.remove_prefix(1);
  return std::string(text);
}

std::string FormatMeasure(double value, UnitSystem units) {
  if (units != UnitSystem::SI) return FormatFixed2(value);
  char buf[400];
  auto [end, ec] = ToCharsFixed(buf, buf + sizeof buf, value, 3);
  if (ec != std::errc{}) return {};
  std::string_view text(buf, static_cast<std::size_t>(end - buf));
  if (text == "-0.000") text.remove_prefix(1);
  return std::string(text);
}

namespace {

// Sign, digits with at most one point, an exponent: what a spreadsheet takes for a number.
bool IsPlainNumber(std::string_view s) {
  std::size_t i = 0, digits = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) ++digits;
  if (i < s.size() && s[i] == '.')
    for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) ++digits;
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    if (++i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    const std::size_t start = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    if (i == start) return false;
  }
  return i == s.size();
}

}  // namespace

std::string SpreadsheetText(std::string_view text) {
  // A spreadsheet skips blanks, tabs and carriage returns before it looks for the formula's sign.
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos || std::string_view("=+-@").find(text[first]) == std::string_view::npos ||
      (first == 0 && IsPlainNumber(text)))
    return std::string(text);
  return "'" + std::string(text);
}

void AppendTableRow(std::string& out, std::span<const std::string> cells, char sep, std::string_view eol, bool quote) {
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) out += sep;
    const std::string text = quote ? SpreadsheetText(cells[i]) : cells[i];
    if (quote && text.find_first_of(std::string{sep, '"', '\r', '\n'}) != std::string::npos) {
      out += '"';
      for (char c : text) {
        if (c == '"') out += '"';
        out += c;
      }
      out += '"';
    } else {
      out += text;
    }
  }
  out += eol;
}

}  // namespace corvane
