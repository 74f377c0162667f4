// SPDX-License-Identifier: GPL-3.0-or-later
// The inputs, results and profile table of the main window as a comma-separated file that
// spreadsheet programs read as cells.
#pragma once

#include <string>
#include <string_view>

#include "form/mainview.h"
#include "files/atomicfile.h"

namespace corvane {

// One field: as it is, or in double quotes (inner quotes doubled) when it holds a comma or a
// quote; a control character escaped (EscapedText), a text that a spreadsheet would take for a
// formula behind an apostrophe.
std::string CsvField(std::string_view text);

// UTF-8, CRLF line ends. Labelled lines first (channel type, title, units, each input under its
// caption as the window shows it, each result), an empty line, then the grid's heading row and
// its rows down to the first one whose Distance cell is empty. The texts are the window's own.
std::string FormatTableCsv(const MainView& view);

// Writes FormatTableCsv into the file atomically. A failure shows "Export Error" with the
// system's text and leaves any earlier file of that name as it was.
void SaveTableCsv(MainView& view, const std::string& path, FileWriter write = WriteFileAtomically);

}  // namespace corvane
