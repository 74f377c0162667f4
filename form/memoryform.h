// SPDX-License-Identifier: GPL-3.0-or-later
// The main window without a screen: the headless program and the tests run every command on it.
#pragma once

#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "form/cellblock.h"
#include "form/mainview.h"
#include "engine/shape.h"
#include "engine/texts.h"

namespace corvane {

class MemoryForm final : public MainView {
 public:
  // The window as its load handler leaves it.
  MemoryForm();

  std::string boxText(Box box) const override;
  void setBoxText(Box box, std::string_view text) override;
  std::string labelText(ResultLabel label) const override;
  void setLabelText(ResultLabel label, std::string_view text) override;

  std::string cellText(int row, int col) const override;
  // The same text without a copy, valid until the cell is next written.
  std::string_view cellView(int row, int col) const;
  void setCellText(int row, int col, std::string_view text) override;
  int currentRow() const override { return m_currentRow; }
  void setCurrentRow(int row) override;
  int currentCol() const override { return m_currentCol; }
  void setCurrentCol(int col) override;
  void selectBlock(int row1, int col1, int row2, int col2) override;
  std::string clipText() const override;
  void setSelectionText(std::string_view text) override;
  void setTopRow(int row) override { m_topRow = row; }
  int gridPanelWidthTwips() const override { return m_gridPanelWidth; }
  void setColumnWidthTwips(int col, int twips) override;

  const ComputedProfile* computedProfile() const override { return m_profile ? &*m_profile : nullptr; }
  void setComputedProfile(std::optional<ComputedProfile> profile) override { m_profile = std::move(profile); }

  bool isChannelTypeChecked(ChannelType type) const override;
  void setChannelTypeChecked(ChannelType type, bool checked) override;
  bool isEnglishChecked() const override { return m_english; }
  void setEnglishChecked(bool checked) override { m_english = checked; }
  bool isSIChecked() const override { return m_si; }
  void setSIChecked(bool checked) override { m_si = checked; }

  std::string title() const override { return m_title; }
  void setTitle(std::string_view title) override { m_title = title; }
  void setTitleVisible(bool visible) override { m_titleVisible = visible; }
  void stopTitleBlink() override { m_blinking = false; }

  std::string diamWidthCaption() const override { return m_diamWidthCaption; }
  void setDiamWidthCaption(std::string_view caption) override { m_diamWidthCaption = caption; }
  std::string sideCaption() const override { return m_sideCaption; }
  void setSideCaption(std::string_view caption) override { m_sideCaption = caption; }
  bool isSideRowVisible() const override { return m_sideRowVisible; }
  void setSideRowVisible(bool visible) override { m_sideRowVisible = visible; }

  void beep() override { ++m_beeps; }
  void setWaitCursor(bool on) override { m_waitCursor = on; }
  void processPendingEvents() override {}
  void showMessage(const Message& message) override { m_messages.push_back(message); }

  // What a caller or a test may look at beyond the view.
  const std::vector<Message>& messages() const { return m_messages; }
  void clearMessages() { m_messages.clear(); }
  int beeps() const { return m_beeps; }
  bool isTitleVisible() const { return m_titleVisible; }
  bool isTitleBlinking() const { return m_blinking; }
  bool isWaitCursor() const { return m_waitCursor; }
  int topRow() const { return m_topRow; }
  int columnWidthTwips(int col) const;
  void setGridPanelWidthTwips(int twips) { m_gridPanelWidth = twips; }
  // Data rows from row 1 down to the first row whose Distance cell is empty.
  int profileRowCount() const;

 private:
  static bool validCell(int row, int col) { return row >= 0 && row < kGridRows && col >= 0 && col < kGridCols; }

  std::array<std::string, 7> m_boxes;
  std::array<std::string, 5> m_labels;
  // A cell's text, held in place when short (every "0.00" is): a compute writes a couple of hundred
  // of them, and a library copy costs more than such a text's few characters.
  class Cell {
   public:
    bool empty() const { return m_size == 0; }
    void clear() { m_size = 0; }  // a long text left behind is never read again
    void assign(std::string_view text) {
      if (text.size() > kShort) {
        m_long = text;
        m_size = kLong;
        return;
      }
      // Two overlapping fixed-size copies cover any length from 4 to 8 (or 8 to 16) characters.
      const std::size_t n = text.size();
      const char* from = text.data();
      char* to = m_short.data();
      if (n >= 8) {
        std::memcpy(to, from, 8);
        if (n > 16) std::memcpy(to + 8, from + 8, 8);
        std::memcpy(to + n - 8, from + n - 8, 8);
      } else if (n >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + n - 4, from + n - 4, 4);
      } else {
        for (std::size_t i = 0; i < n; ++i) to[i] = from[i];
      }
      m_size = static_cast<unsigned char>(n);
    }
    std::string text() const { return m_size == kLong ? m_long : std::string(m_short.data(), m_size); }
    std::string_view view() const {
      return m_size == kLong ? std::string_view(m_long) : std::string_view(m_short.data(), m_size);
    }

   private:
    static constexpr std::size_t kShort = 22;
    static constexpr unsigned char kLong = 255;
    std::array<char, kShort> m_short{};
    unsigned char m_size = 0;
    std::string m_long;
  };

  std::array<std::array<Cell, kGridCols>, kGridRows> m_cells;
  std::array<int, kGridCols> m_colWidths{};
  int m_currentRow = 1, m_currentCol = 0;
  CellBlock m_selection;
  int m_topRow = 1;
  int m_gridPanelWidth = kDesignedGridPanelWidth;
  std::optional<ComputedProfile> m_profile;
  std::array<bool, kShapeFacts.size()> m_typeChecked{};  // by menu index - 1
  bool m_english = false, m_si = false;
  std::string m_title{"CHOOSE A CHANNEL TYPE"};
  bool m_titleVisible = true, m_blinking = true;
  std::string m_diamWidthCaption{"Diameter"}, m_sideCaption{kSideSlopeCaption};
  bool m_sideRowVisible = true;
  bool m_waitCursor = false;
  int m_beeps = 0;
  std::vector<Message> m_messages;
};

}  // namespace corvane
