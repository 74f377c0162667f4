// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/resultsgrid.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>

#include <algorithm>
#include <set>

#include "form/mainview.h"

namespace corvane::ui {
namespace {

// Shows the results in a Qt table whose callers count the heading as row 0, while Qt keeps
// headings apart and counts data rows from 0. Cell text is read and written through itemAtGridRow,
// which translates between the two. The block set by selectBlock serves clipText and
// setSelectionText; copying to the clipboard works from Qt's own selection instead. The current
// row and column are stored numbers and move nothing on screen.
bool ValidCell(int row, int col) { return row >= 0 && row < kGridRows && col >= 0 && col < kGridCols; }

}  // namespace

// Fills the table with items up front, so that itemAtGridRow finds one for each valid position and
// setCellText never has to create any.
ResultsGrid::ResultsGrid(QWidget* parent) : QTableWidget(kGridRows - 1, kGridCols, parent) {
  // Row 0 is the horizontal header, so the headings stay in view while the data rows scroll.
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  horizontalHeader()->setSectionsClickable(false);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setWordWrap(false);
  // Tab moves on to the next control, not to the next cell.
  setTabKeyNavigation(false);
  setCornerButtonEnabled(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  for (int col = 0; col < kGridCols; ++col) {
    auto* heading = new QTableWidgetItem();
    heading->setTextAlignment(Qt::AlignCenter);
    setHorizontalHeaderItem(col, heading);
    for (int row = 0; row < kGridRows - 1; ++row) {
      auto* item = new QTableWidgetItem();
      item->setTextAlignment(Qt::AlignCenter);
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      setItem(row, col, item);
    }
  }
}

// Grid row 0 is the header item and grid row 5 is table row 4. Outside the grid the result is
// null, which cellText turns into an empty string and setCellText ignores.
QTableWidgetItem* ResultsGrid::itemAtGridRow(int row, int col) const {
  if (!ValidCell(row, col)) return nullptr;
  return row == 0 ? horizontalHeaderItem(col) : item(row - 1, col);
}

std::string ResultsGrid::cellText(int row, int col) const {
  const QTableWidgetItem* cell = itemAtGridRow(row, col);
  return cell ? cell->text().toStdString() : std::string();
}

void ResultsGrid::setCellText(int row, int col, std::string_view text) {
  QTableWidgetItem* cell = itemAtGridRow(row, col);
  if (!cell) return;
  const QString value = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  if (cell->text() != value) cell->setText(value);
}

// Out-of-range rows move to the nearest valid one, so -3 is stored as 0, the heading row.
void ResultsGrid::setCurrentRowIndex(int row) { m_currentRow = std::clamp(row, 0, kGridRows - 1); }
void ResultsGrid::setCurrentColIndex(int col) { m_currentCol = std::clamp(col, 0, kGridCols - 1); }

void ResultsGrid::selectBlock(int row1, int col1, int row2, int col2) {
  m_selection = CellBlock::Spanning(row1, col1, row2, col2);
}

std::string ResultsGrid::clipText() const {
  return m_selection.clipText([this](int r, int c) { return cellText(r, c); });
}

void ResultsGrid::setSelectionText(std::string_view text) {
  m_selection.forEachCell([&](int r, int c) { setCellText(r, c, text); });
}

// Rows 0 and 1 both mean the top, since the heading does not scroll. A row past the end is taken
// as the last one.
void ResultsGrid::setTopRow(int row) {
  if (row <= 1) {
    scrollToTop();
  } else if (QTableWidgetItem* cell = itemAtGridRow(std::min(row, kGridRows - 1), 0)) {
    scrollToItem(cell, QAbstractItemView::PositionAtTop);
  }
}

void ResultsGrid::setColumnWidthPx(int col, int px) {
  if (col >= 0 && col < kGridCols && columnWidth(col) != px) setColumnWidth(col, px);
}

QString ResultsGrid::selectionClipboardText() const {
  std::set<int> rows, cols;  // as the view counts them: data rows from 1
  for (const QTableWidgetSelectionRange& range : selectedRanges()) {
    for (int r = range.topRow(); r <= range.bottomRow(); ++r) rows.insert(r + 1);
    for (int c = range.leftColumn(); c <= range.rightColumn(); ++c) cols.insert(c);
  }
  // Crossing the two sets can take in cells outside the selection: ranges holding only (1,0) and
  // (2,1) also span (1,1) and (2,0). This tells the selected ones apart.
  const auto picked = [this](int r, int c) {
    const QTableWidgetItem* cell = item(r - 1, c);
    return cell && cell->isSelected();
  };
  return QString::fromStdString(
      CopiedCellsText(std::move(rows), cols, picked, [this](int r, int c) { return cellText(r, c); }));
}

void ResultsGrid::copySelection() const {
  const QString text = selectionClipboardText();
  // Without a selection the clipboard keeps what it held.
  if (text.isEmpty()) return;
  if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(text);
}

void ResultsGrid::keyPressEvent(QKeyEvent* event) {
  // Handled ahead of the base class, whose own copy takes just the current cell.
  if (event->matches(QKeySequence::Copy)) {
    copySelection();
    event->accept();
    return;
  }
  QTableWidget::keyPressEvent(event);
}

}  // namespace corvane::ui
