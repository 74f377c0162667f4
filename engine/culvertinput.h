// SPDX-License-Identifier: GPL-3.0-or-later
// A crossing as typed: the text of each box by its option name (corvane-cli's, without the dashes;
// the batch's keys and the crossing file's), and the one reading of those texts into the inputs of
// the culvert computation, each number through the box reader.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/culvert.h"
#include "messages/message.h"

namespace corvane {

// Every key a crossing takes, in the window's order of groups.
inline constexpr std::array<std::string_view, 31> kCulvertKeys = {
    "units",           "shape",           "diameter",
    "span",            "rise",            "side",
    "barrels",         "n",               "length",
    "inlet-invert",    "outlet-invert",   "inlet",
    "ke",              "discharge",       "from",
    "to",              "steps",           "tailwater-depth",
    "tailwater-elevation", "tailwater-velocity", "channel-width",
    "channel-side",    "channel-n",       "channel-slope",
    "credit-exit-velocity", "crest",      "crest-length",
    "weir-coefficient", "allowable-elevation", "allowable-hw-over-rise",
    "sizes"};

bool IsCulvertKey(std::string_view key);

// The texts of one crossing, in the order they were given; a key given twice counts as the last.
// A key that is absent is an empty box. credit-exit-velocity is "true" or "false" (or "yes"/"no",
// "1"/"0"); units, shape and inlet their corvane-cli names; sizes a comma list ("3,4" or
// "6x4,8x5" for boxes).
class CulvertTexts {
 public:
  // False for a key that is not a crossing's.
  bool set(std::string_view key, std::string text);
  // The text of the key; empty when absent.
  std::string_view get(std::string_view key) const;
  bool has(std::string_view key) const;
  const std::vector<std::pair<std::string, std::string>>& entries() const { return m_entries; }

 private:
  std::vector<std::pair<std::string, std::string>> m_entries;
};

// What a reading gives: the inputs, or a usage error (an unknown unit system, shape or inlet, two
// options that exclude each other), or a refusal naming the box whose number is refused.
struct CulvertReading {
  CulvertInputs inputs;
  std::string usageError;          // as corvane-cli's usage errors word them
  std::optional<Message> refusal;  // "Culvert Input" and a text naming the box
  bool ok() const { return usageError.empty() && !refusal; }
};

CulvertReading ReadCulvertInputs(const CulvertTexts& texts);

// The texts that give these inputs back (numbers as the shortest decimal that reads back the same).
CulvertTexts CulvertTextsOf(const CulvertInputs& inputs);

}  // namespace corvane
