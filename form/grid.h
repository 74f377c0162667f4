// SPDX-License-Identifier: GPL-3.0-or-later
// Layout of the results grid and the writing of one profile row.
#pragma once

#include <string_view>

#include "form/mainview.h"
#include "engine/records.h"

namespace corvane {

inline constexpr std::string_view kGridHeadings[kGridCols] = {"Distance", "Depth", "Energy", "Area",
                                                              "Velocity", "Top",   "F+M"};

// Column width in twips for a grid panel of the given width: (width - 457) / 7, rounded.
int ResultsColumnWidth(int panelWidthTwips);

// Headings and column widths from the current width of the grid's panel.
void SetupResultsGrid(MainView& view);

// Writes the row into the grid's current row, formatted "0.00", and moves the current row down.
void WriteProfileRow(MainView& view, const ProfileRow& row);

// Empties every data cell (rows 1 and below) and forgets the profile they showed; the heading row
// stays.
void ClearResultsGrid(MainView& view);

}  // namespace corvane
