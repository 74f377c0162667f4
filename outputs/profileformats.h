// SPDX-License-Identifier: GPL-3.0-or-later
// The headless program's ways of writing what the window shows.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "files/reportlines.h"
#include "form/mainview.h"
#include "form/memoryform.h"

namespace corvane::outputs {

// Keys keep the order they were added in: the documented order of the output.
using Json = nlohmann::ordered_json;

// "english" or "si"; a shape's cliName ("trapezoidal", ..., "box") or empty.
std::string UnitsName(const MainView& view);
std::string ShapeName(const MainView& view);

// The form as one JSON object: units, shape, title, inputs, results, rows, messages. Further
// keys go after these (a new key never changes the ones before it).
Json JsonOf(const MemoryForm& form);

// The JSON text, always valid UTF-8: a byte that is not UTF-8 becomes U+FFFD. Compact is one
// line; pretty puts each object member and each element of an array that holds arrays or objects
// on a line of its own, four blanks deeper, and an array of plain values on one line.
std::string JsonText(const Json& value, bool pretty);

// JsonOf into `json`, reusing what it holds from an earlier form: a batch allocates little per case.
void FillJson(const MemoryForm& form, Json& json);

// Appends the compact JsonText of the value to `out`.
void AppendCompactJson(const Json& value, std::string& out);

// The slope class, profile type and per row the station, Froude number, regime and elevations of
// the profile the form shows; null without one.
Json AnalysisJson(const MemoryForm& form);

// JsonOf(form) with the analysis after the messages.
Json JsonWithAnalysis(const MemoryForm& form);

// JsonText of JsonWithAnalysis(form), with the final line break when pretty.
std::string FormatJson(const MemoryForm& form, bool pretty);
// The report's lines (ReportLines) as JSON: per line its points, italic, centred and items (tab,
// text, zone), then how many lines a centred text may wrap onto and per item where it is cut
// ("pageEdge", "column" or "whole"); the measuring is the reader's.
Json ReportJson(const std::vector<ReportLine>& lines);

// A readable summary for a terminal, its control characters escaped (EscapedText).
std::string FormatText(const MemoryForm& form);
// The grid with its heading row, comma-separated.
std::string FormatCsv(const MemoryForm& form);

}  // namespace corvane::outputs
