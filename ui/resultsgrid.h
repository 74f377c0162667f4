// SPDX-License-Identifier: GPL-3.0-or-later
// The results grid grdFlowData: a fixed heading row (row 0) above 49 data rows, seven columns.
// Besides the cells it keeps the grid's current cell and selected block, which the commands use
// the way the window's grid control offers them.
#pragma once

#include <string>
#include <string_view>

#include <QTableWidget>

#include "form/cellblock.h"

namespace corvane::ui {

class ResultsGrid : public QTableWidget {
  Q_OBJECT

 public:
  explicit ResultsGrid(QWidget* parent = nullptr);

  std::string cellText(int row, int col) const;
  void setCellText(int row, int col, std::string_view text);

  int currentRowIndex() const { return m_currentRow; }
  void setCurrentRowIndex(int row);
  int currentColIndex() const { return m_currentCol; }
  void setCurrentColIndex(int col);

  void selectBlock(int row1, int col1, int row2, int col2);
  std::string clipText() const;
  void setSelectionText(std::string_view text);

  // Scrolls so that the given data row is the first one shown.
  void setTopRow(int row);
  void setColumnWidthPx(int col, int px);

  // The cells the user has selected, for the clipboard: the headings of the selected columns,
  // then each selected row, cells joined by tabs and rows by newlines, so that a spreadsheet
  // pastes them as cells. Empty without a selection. The program's selected block (selectBlock)
  // is a separate thing and stays as it is.
  QString selectionClipboardText() const;
  // Ctrl+C: selectionClipboardText() onto the clipboard.
  void copySelection() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QTableWidgetItem* itemAtGridRow(int row, int col) const;

  int m_currentRow = 1, m_currentCol = 0;
  CellBlock m_selection;
};

}  // namespace corvane::ui
