#include "engine/format.h"

#include <charconv>
#include <cmath>

namespace corvane {

std::string FormatFixed2(double value) {
  char buf[400];  // enough for DBL_MAX in fixed notation
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 2);
  if (ec != std::errc{}) return {};
  return std::string(buf, end);
}

}  // namespace corvane
