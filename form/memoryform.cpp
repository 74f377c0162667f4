// SPDX-License-Identifier: GPL-3.0-or-later
#include "form/memoryform.h"

#include <algorithm>

#include "engine/shape.h"
#include "form/commands.h"

namespace corvane {

// Calling virtual methods from here works because the class is final and its members, the panel
// width among them, are initialised before the body runs.
MemoryForm::MemoryForm() { InitializeMainWindow(*this); }

std::string MemoryForm::boxText(Box box) const { return m_boxes[static_cast<int>(box)]; }

void MemoryForm::setBoxText(Box box, std::string_view text) { m_boxes[static_cast<int>(box)] = text; }

std::string MemoryForm::labelText(ResultLabel label) const { return m_labels[static_cast<int>(label)]; }

void MemoryForm::setLabelText(ResultLabel label, std::string_view text) {
  m_labels[static_cast<int>(label)] = text;
}

std::string MemoryForm::cellText(int row, int col) const {
  // A position outside the grid reads as empty, and a write there is ignored.
  return validCell(row, col) ? m_cells[row][col].text() : std::string();
}

std::string_view MemoryForm::cellView(int row, int col) const {
  if (!validCell(row, col)) return {};
  return m_cells[row][col].view();
}

void MemoryForm::setCellText(int row, int col, std::string_view text) {
  if (validCell(row, col)) m_cells[row][col].assign(text);
}

// The step past the last row is held at 49, so WriteProfileRow can move down after filling it.
void MemoryForm::setCurrentRow(int row) { m_currentRow = std::clamp(row, 0, kGridRows - 1); }
void MemoryForm::setCurrentCol(int col) { m_currentCol = std::clamp(col, 0, kGridCols - 1); }

void MemoryForm::selectBlock(int row1, int col1, int row2, int col2) {
  m_selection = CellBlock::Spanning(row1, col1, row2, col2);
}

std::string MemoryForm::clipText() const {
  // The cells are indexed without validCell here and in setSelectionText, so the selected block
  // must lie inside the grid.
  return m_selection.clipText([this](int r, int c) { return m_cells[r][c].text(); });
}

void MemoryForm::setSelectionText(std::string_view text) {
  // Every compute empties the whole grid this way first.
  if (text.empty()) return m_selection.forEachCell([&](int r, int c) { m_cells[r][c].clear(); });
  m_selection.forEachCell([&](int r, int c) { m_cells[r][c].assign(text); });
}

void MemoryForm::setColumnWidthTwips(int col, int twips) {
  if (col >= 0 && col < kGridCols) m_colWidths[col] = twips;
}

int MemoryForm::columnWidthTwips(int col) const {
  return col >= 0 && col < kGridCols ? m_colWidths[col] : 0;
}

// Menu indexes run from 1 to 4 and the array from 0 to 3, hence the 1 taken off here and in the
// setter.
bool MemoryForm::isChannelTypeChecked(ChannelType type) const { return m_typeChecked[MenuIndexOf(type) - 1]; }

void MemoryForm::setChannelTypeChecked(ChannelType type, bool checked) {
  m_typeChecked[MenuIndexOf(type) - 1] = checked;
}

int MemoryForm::profileRowCount() const {
  // Tests the cells directly, without the string copies that cellText would make for each row.
  int n = 0;
  while (n + 1 < kGridRows && !m_cells[n + 1][0].empty()) ++n;
  return n;
}

}  // namespace corvane
