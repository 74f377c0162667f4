// SPDX-License-Identifier: GPL-3.0-or-later
// The results grid's selected block of cells, kept alike by every implementation of the view.
#pragma once

#include <algorithm>
#include <set>
#include <string>

#include "form/mainview.h"

namespace corvane {

struct CellBlock {
  int row1 = 1, col1 = 0, row2 = 1, col2 = 0;

  // The block between two corners in any order, inside the grid.
  static CellBlock Spanning(int rowA, int colA, int rowB, int colB) {
    return {std::clamp(std::min(rowA, rowB), 0, kGridRows - 1), std::clamp(std::min(colA, colB), 0, kGridCols - 1),
            std::clamp(std::max(rowA, rowB), 0, kGridRows - 1), std::clamp(std::max(colA, colB), 0, kGridCols - 1)};
  }

  // Cells joined by tabs, rows by carriage returns; cellText(row, col) gives one cell.
  template <class CellText>
  std::string clipText(CellText&& cellText) const {
    std::string out;
    for (int r = row1; r <= row2; ++r) {
      if (r > row1) out += '\r';
      for (int c = col1; c <= col2; ++c) {
        if (c > col1) out += '\t';
        out += cellText(r, c);
      }
    }
    return out;
  }

  template <class Visit>
  void forEachCell(Visit&& visit) const {
    for (int r = row1; r <= row2; ++r)
      for (int c = col1; c <= col2; ++c) visit(r, c);
  }
};

// What Copy puts on the clipboard for the cells picked from data rows and columns: the columns'
// headings, then a line for each row that holds data (the empty ones below the profile are left
// out); cells joined by tabs, lines by line feeds. A cell left unpicked within those rows and
// columns copies empty, keeping the columns. Nothing without a row of data.
template <class Picked, class CellText>
std::string CopiedCellsText(std::set<int> rows, const std::set<int>& cols, Picked&& picked, CellText&& cellText) {
  std::erase_if(rows, [&](int r) {
    for (int c = 0; c < kGridCols; ++c)
      if (!cellText(r, c).empty()) return false;
    return true;
  });
  if (rows.empty() || cols.empty()) return {};
  std::string out;
  for (int c : cols) {
    if (c != *cols.begin()) out += '\t';
    out += cellText(0, c);
  }
  for (int r : rows) {
    out += '\n';
    for (int c : cols) {
      if (c != *cols.begin()) out += '\t';
      if (picked(r, c)) out += cellText(r, c);
    }
  }
  return out;
}

}  // namespace corvane
