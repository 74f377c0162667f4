// SPDX-License-Identifier: GPL-3.0-or-later
// Tests name channel types by their place on the menu (1 to 4), as their tables of cases do.
#pragma once

#include <stdexcept>

#include "engine/shape.h"

namespace corvane::testing {

inline ChannelType TypeAt(int menuIndex) {
  const auto type = ChannelTypeOfMenuIndex(menuIndex);
  if (!type) throw std::out_of_range("no channel type at that menu index");
  return *type;
}

}  // namespace corvane::testing
