#include "engine/format.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace corvane {

std::string FormatFixed2(double value) {
  // Every displayed result is a float: times 100 it is exact in a double, so rounding that product
  // half to even gives what printf's exact decimal rounding gives, much faster than to_chars.
  if (static_cast<double>(static_cast<float>(value)) == value && std::fabs(value) < 1e15) {
    const auto hundredths = static_cast<std::uint64_t>(std::nearbyint(std::fabs(value) * 100.0));
    char buf[24];
    char* p = buf + sizeof buf;
    std::uint64_t whole = hundredths / 100;
    const auto cents = static_cast<unsigned>(hundredths % 100);
    *--p = static_cast<char>('0' + cents % 10);
    *--p = static_cast<char>('0' + cents / 10);
    *--p = '.';
    do {
      *--p = static_cast<char>('0' + whole % 10);
      whole /= 10;
    } while (whole);
    if (std::signbit(value)) *--p = '-';
    return std::string(p, buf + sizeof buf);
  }
  char buf[400];  // enough for DBL_MAX in fixed notation
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 2);
  if (ec != std::errc{}) return {};
  return std::string(buf, end);
}

}  // namespace corvane
