// SPDX-License-Identifier: GPL-3.0-or-later
// One computation as the headless program receives it: what the user would choose and type.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "files/escapedtext.h"
#include "form/memoryform.h"

namespace corvane::outputs {

// Option names of the seven boxes, in the order of the window's boxes.
inline constexpr std::string_view kBoxOptionNames[7] = {"length", "discharge", "width", "n",
                                                        "slope",  "control",   "side"};

struct CaseInput {
  std::optional<std::string> units;  // "english" or "si"
  std::optional<std::string> shape;  // a shape's cliName: "trapezoidal", ..., "box"
  std::optional<std::string> title;  // as typed into the custom channel name dialog
  std::array<std::optional<std::string>, 7> boxes;
};

// Sets a named field ("units", "shape", "title" or a box name); false when the name is unknown.
bool SetCaseField(CaseInput& input, std::string_view name, std::string value);

// Chooses, names and types the case into the form as a user would: units, shape, title (the
// dialog's OK with its preselected type), then the boxes in order. Returns an error text for a
// value no menu offers or a title no profile file holds (TitleRefusal), empty on success.
std::string ApplyCase(MemoryForm& form, const CaseInput& input);

// Why a profile file could not hold the title as it is, empty when it can.
std::string TitleRefusal(std::string_view title);

// A user's text quoted in a message: at most its first 80 characters.
std::string Quoted(std::string_view text);

}  // namespace corvane::outputs
