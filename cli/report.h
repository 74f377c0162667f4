// The headless program's ways of writing what the window shows.
#pragma once

#include <string>
#include <string_view>

#include "engine/mainview.h"
#include "engine/memoryform.h"

namespace corvane::cli {

// "english" or "si"; "trapezoidal", "circular", "ushaped", "elongated" or empty.
std::string UnitsName(const MainView& view);
std::string ShapeName(const MainView& view);

// A JSON string literal of UTF-8 text. Bytes that are not UTF-8 pass through unchanged.
void AppendJsonString(std::string& out, std::string_view text);

// One JSON object: units, shape, title, inputs, results, rows, messages.
std::string FormatJson(const MemoryForm& form, bool pretty);
// A readable summary for a terminal.
std::string FormatText(const MemoryForm& form);
// The grid with its heading row, comma-separated.
std::string FormatCsv(const MemoryForm& form);

}  // namespace corvane::cli
