// SPDX-License-Identifier: GPL-3.0-or-later
// The "0.00" number format of every displayed result.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "engine/records.h"

namespace corvane {

// Fixed point, two decimals, at least one digit before the point, leading minus for negative
// values (but "0.00" for one that rounds to zero), never a thousands separator, independent of the user's locale: the texts
// are read back from the window and from profile files.
std::string FormatFixed2(double value);

// The numbers of the windows beyond the letter (long section, rating curve, jump): metres with
// three decimals, as SI practice reads them (a 1.5 m pipe's 0.05 m of water is 0.048 m), feet with
// the letter's two. The grid, the report and the profile file keep FormatFixed2.
std::string FormatMeasure(double value, UnitSystem units);

// Room for the text of any float: FLT_MAX has 39 digits before the point.
using Fixed2Buffer = std::array<char, 48>;

// The same text of a stored value, written into buf and pointing there: no string is made.
std::string_view FormatFixed2(float value, Fixed2Buffer& buf);

// A spreadsheet reads a cell that begins with = + - @ as a formula (a crafted title could run a
// command), after any blanks, tabs or carriage returns; such a text, unless it is a plain number,
// is written into a CSV file behind an apostrophe, the mark spreadsheets take for "text".
std::string SpreadsheetText(std::string_view text);

// Appends one row of cells, separated by sep and ended by eol. Quoted, each cell is a
// spreadsheet's text (SpreadsheetText) and one holding sep, a quote or a line break is in quotes.
void AppendTableRow(std::string& out, std::span<const std::string> cells, char sep, std::string_view eol, bool quote);

}  // namespace corvane
