// SPDX-License-Identifier: GPL-3.0-or-later
#include "form/grid.h"

#include <cmath>

#include "engine/format.h"

namespace corvane {

int ResultsColumnWidth(int panelWidthTwips) {
  // Dividing by 7.0 keeps the fraction for the rounding: a panel of 7461 gives 7004 / 7 = 1000.57,
  // so 1001.
  return static_cast<int>(std::nearbyint((panelWidthTwips - 457) / 7.0));
}

void SetupResultsGrid(MainView& view) {
  const int w = ResultsColumnWidth(view.gridPanelWidthTwips());
  for (int col = 0; col < kGridCols; ++col) view.setColumnWidthTwips(col, w);
  // Afterwards the current cell is left in the heading row, so a writer of rows must first set the
  // current row, as WriteProfileTexts does.
  view.setCurrentRow(0);
  for (int col = 0; col < kGridCols; ++col) {
    view.setCurrentCol(col);
    view.setCellText(0, col, kGridHeadings[col]);
  }
}

void WriteProfileRow(MainView& view, const ProfileRow& row) {
  const float values[kGridCols] = {row.distance, row.depth,
                                   row.energy,   row.area,
                                   row.velocity, row.topWidth,
                                   row.forceMomentum};
  const int r = view.currentRow();
  Fixed2Buffer buf;
  for (int col = 0; col < kGridCols; ++col) {
    view.setCurrentCol(col);
    view.setCellText(r, col, FormatFixed2(values[col], buf));
  }
  view.setCurrentRow(r + 1);
}

void ClearResultsGrid(MainView& view) {
  // The data block stays selected afterwards, and it is what NoProfile then reads through
  // clipText.
  view.selectBlock(1, 0, kGridRows - 1, kGridCols - 1);
  view.setSelectionText("");
  view.setComputedProfile(std::nullopt);
}

}  // namespace corvane
