// SPDX-License-Identifier: GPL-3.0-or-later
// The crossing file: one culvert crossing as typed, saved by the window and read by the window and
// corvane-cli (--input). A small JSON text:
//
//   {"format": "corvane-crossing", "version": 1,
//    "crossing": {"units": "english", "shape": "circular", "diameter": "4", ..., "sizes": ""}}
//
// "crossing" holds the text of each box under its option name (kCulvertKeys), always a JSON text;
// a reader of version 1 takes a number in place of a text, and true or false for
// credit-exit-velocity, and ignores keys that are not a crossing's only when they begin with "x-"
// (room for notes). A file of a later version is refused.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/culvertinput.h"

namespace corvane {

inline constexpr std::string_view kCrossingFormat = "corvane-crossing";
inline constexpr int kCrossingVersion = 1;
// A crossing file is small: anything larger is not one.
inline constexpr std::size_t kMaxCrossingFileSize = 1 << 20;

// The file's bytes for these texts, with a final line break.
std::string CrossingFileText(const CulvertTexts& texts);

struct CrossingReading {
  CulvertTexts texts;
  std::string error;  // empty when read: why the bytes are no crossing file
};

CrossingReading ReadCrossingFileText(std::string_view bytes);

// Reads the file at path (at most kMaxCrossingFileSize bytes); the error names the system's
// reason when it cannot be opened.
CrossingReading ReadCrossingFile(const std::string& path);

}  // namespace corvane
