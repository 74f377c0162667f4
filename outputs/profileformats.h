// SPDX-License-Identifier: GPL-3.0-or-later
// The headless program's ways of writing what the window shows.
#pragma once

#include <string>
#include <vector>

#include "files/reportlines.h"
#include "form/mainview.h"
#include "form/memoryform.h"
#include "outputs/jsonwriter.h"

namespace corvane::outputs {

// "english" or "si"; a shape's cliName ("trapezoidal", ..., "box") or empty.
std::string UnitsName(const MainView& view);
std::string ShapeName(const MainView& view);

// The form's JSON object: units, shape, title, inputs, results, rows, messages, then in
// FormatJson the analysis. Further keys go after these (a new key never changes the ones before it).
void WriteProfileMembers(const MemoryForm& form, JsonWriter& json);

// The slope class, profile type and per row the station, Froude number, regime and elevations of
// the profile the form shows; null without one.
void WriteAnalysisJson(const MemoryForm& form, JsonWriter& json);

// The members of WriteProfileMembers as one compact object, appended to `out`.
void AppendShownJson(const MemoryForm& form, std::string& out);

// The members, then the analysis, with the final line break when pretty.
std::string FormatJson(const MemoryForm& form, bool pretty);

// The JSON text of a value: compact is one line; pretty puts each object member and each element
// of an array that holds arrays or objects on a line of its own, four blanks deeper, and an array
// of plain values on one line (JsonWriter's layouts).
std::string JsonText(const Json& value, bool pretty);

// Appends the compact JsonText of the value to `out`.
void AppendCompactJson(const Json& value, std::string& out);

// The report's lines (ReportLines) as JSON: per line its points, italic, centred and items (tab,
// text, zone), then how many lines a centred text may wrap onto and per item where it is cut
// ("pageEdge", "column" or "whole"); the measuring is the reader's.
Json ReportJson(const std::vector<ReportLine>& lines);

// A readable summary for a terminal, its control characters escaped (EscapedText).
std::string FormatText(const MemoryForm& form);
// The grid with its heading row, comma-separated.
std::string FormatCsv(const MemoryForm& form);

}  // namespace corvane::outputs
