// SPDX-License-Identifier: GPL-3.0-or-later
// Everything the program calls a channel type, in one table: the names it has on the menu, in the
// custom name dialog, on the title, in a profile file, in a CSV table and on corvane-cli's command
// line, and the captions and rows that come with it.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "engine/records.h"

namespace corvane {

struct ChannelTypeNames {
  ChannelType type;
  std::string_view menuCaption;    // Channel Type menu, with its mnemonic
  std::string_view optionCaption;  // custom channel name dialog
  std::string_view title;          // the title a menu choice sets
  std::string_view fileLine1;      // line 1 of a profile file
  std::string_view csvName;
  std::string_view cliName;
  std::string_view sizeCaption;    // of the size row: "Width" or "Diameter"
  std::string_view sideHeading;    // of the side value in files and the report; empty: no side row
  bool closed;                     // a closed conduit (the long wording of a geometry failure)
};

inline constexpr ChannelType kAllChannelTypes[] = {ChannelType::Trapezoidal, ChannelType::Circular,
                                                   ChannelType::UShaped, ChannelType::Elongated};

// The elongated line 1 lacks the title's "CHANNEL": files of that type have always been written so.
inline constexpr std::array<ChannelTypeNames, 4> kChannelTypeNames = {{
    {ChannelType::Trapezoidal, "&Trapezoidal", "Trapezoidal", "TRAPEZOIDAL CHANNEL", "TRAPEZOIDAL CHANNEL",
     "Trapezoidal", "trapezoidal", "Width", "Side Slope", false},
    {ChannelType::Circular, "&Circular", "Circular", "CIRCULAR CHANNEL", "CIRCULAR CHANNEL", "Circular",
     "circular", "Diameter", "", true},
    {ChannelType::UShaped, "&Ushaped", "U-shaped", "U-SHAPED CHANNEL", "U-SHAPED CHANNEL", "Ushaped", "ushaped",
     "Diameter", "", false},
    {ChannelType::Elongated, "&Elongated Circular", "Elongated Circular", "ELONGATED CIRCULAR CHANNEL",
     "ELONGATED CIRCULAR", "Elongated Circular", "elongated", "Diameter", "Side Height", true},
}};

constexpr const ChannelTypeNames& NamesOf(ChannelType type) {
  return kChannelTypeNames[static_cast<int>(type) - 1];
}

// The side row (its caption, box and file value) belongs to the trapezoid and the elongated circle.
constexpr bool HasSideRow(ChannelType type) { return !NamesOf(type).sideHeading.empty(); }

// The channel-type menu's items and the dialog's options count from 1, in the table's order.
constexpr int MenuIndexOf(ChannelType type) { return static_cast<int>(type); }
constexpr std::optional<ChannelType> ChannelTypeOfMenuIndex(int index) {
  if (index < 1 || index > static_cast<int>(kChannelTypeNames.size())) return std::nullopt;
  return kChannelTypeNames[index - 1].type;
}

}  // namespace corvane
