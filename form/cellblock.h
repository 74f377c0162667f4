// SPDX-License-Identifier: GPL-3.0-or-later
// The results grid's selected block of cells, kept alike by every implementation of the view.
#pragma once

#include <algorithm>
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

}  // namespace corvane
