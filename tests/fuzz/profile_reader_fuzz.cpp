// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: any bytes opened as a profile file end in the window or in one message, never
// in a crash, a hang, a leak or a stuck hourglass; and a file that opens without a message, saved,
// opens to the same window state, but for the limits of the file layout that roundtrip::Check names.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "profile_roundtrip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using corvane::roundtrip::Outcome;
  const Outcome outcome =
      corvane::roundtrip::Check(std::string_view(reinterpret_cast<const char*>(data), size)).outcome;
  if (outcome == Outcome::Differs || outcome == Outcome::TooManyMessages) __builtin_trap();
  return 0;
}
