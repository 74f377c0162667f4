// SPDX-License-Identifier: GPL-3.0-or-later
// Fixed texts and sizes that more than one part of the program shows.
#pragma once

#include <string_view>

#include "engine/records.h"

namespace corvane {

inline constexpr std::string_view kProgramCaption = "Corvane 1.0a";
inline constexpr std::string_view kProgramVersion = "1.0a";

// "English Units" or "SI Units".
constexpr std::string_view UnitsHeading(UnitSystem units) {
  return units == UnitSystem::English ? "English Units" : "SI Units";
}
// corvane-cli's name of the units: "english" or "si".
constexpr std::string_view UnitsCliName(UnitSystem units) {
  return units == UnitSystem::English ? "english" : "si";
}
// The grid panel's designed width in twips, which the column widths are laid out from.
inline constexpr int kDesignedGridPanelWidth = 5895;

}  // namespace corvane
