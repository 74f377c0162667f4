// SPDX-License-Identifier: GPL-3.0-or-later
// The one view of the main window that every command is written against. The program's state
// lives here (box texts, label captions, grid cells, menu check marks, title, captions); commands
// read what they need afresh each time and keep no copy. The Qt window and the headless form
// both implement it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/computedprofile.h"
#include "engine/records.h"
#include "messages/message.h"

namespace corvane {

enum class Box { XL, Q, D, RN, SO, YCont, Slope };  // txtXL txtQ txtD txtRN txtSO txtYCont txtSlope
inline constexpr Box kAllBoxes[] = {Box::XL, Box::Q, Box::D, Box::RN, Box::SO, Box::YCont, Box::Slope};

enum class ResultLabel { NormalDepth, NormalArea, CriticalDepth, CriticalArea, Control };
inline constexpr ResultLabel kAllResultLabels[] = {ResultLabel::NormalDepth, ResultLabel::NormalArea,
                                                   ResultLabel::CriticalDepth, ResultLabel::CriticalArea,
                                                   ResultLabel::Control};

// The answers to the question before a command on results whose inputs have changed since.
enum class StaleChoice { ComputeAgain, KeepComputed, Cancel };

inline constexpr int kGridRows = 50;  // heading row 0 and 49 data rows
inline constexpr int kGridCols = 7;

class MainView : public MessageSink {
 public:
  // Input boxes. The Qt window runs the numeric filter (CheckNumericEntry) on every change, as
  // its typing handler; the in-memory form only stores the text, and EnterBoxText is typing there.
  // The program writes only numbers, which the filter passes.
  virtual std::string boxText(Box box) const = 0;
  virtual void setBoxText(Box box, std::string_view text) = 0;

  // The five result labels of the output panel.
  virtual std::string labelText(ResultLabel label) const = 0;
  virtual void setLabelText(ResultLabel label, std::string_view text) = 0;

  // Results grid: rows 0 (headings) to kGridRows - 1, columns 0 to kGridCols - 1.
  virtual std::string cellText(int row, int col) const = 0;
  virtual void setCellText(int row, int col, std::string_view text) = 0;
  virtual int currentRow() const = 0;
  virtual void setCurrentRow(int row) = 0;
  virtual int currentCol() const = 0;
  virtual void setCurrentCol(int col) = 0;
  // The selected block of cells; setting the current cell does not change it.
  virtual void selectBlock(int row1, int col1, int row2, int col2) = 0;
  // The selected block's text: cells joined by tabs, rows by carriage returns.
  virtual std::string clipText() const = 0;
  // Writes text into every cell of the selected block.
  virtual void setSelectionText(std::string_view text) = 0;
  // Brings the given data row to the top of the visible part of the grid.
  virtual void setTopRow(int row) = 0;
  // Width of the grid's panel, and the columns' widths, in twips.
  virtual int gridPanelWidthTwips() const = 0;
  virtual void setColumnWidthTwips(int col, int twips) = 0;

  // The profile the grid shows as numbers, null when it shows none. The compute and the open set
  // it, emptying the grid clears it; the pointer holds until the next set.
  virtual const ComputedProfile* computedProfile() const = 0;
  virtual void setComputedProfile(std::optional<ComputedProfile> profile) = 0;

  // Menu check marks: the four channel types, and the two unit items.
  virtual bool isChannelTypeChecked(ChannelType type) const = 0;
  virtual void setChannelTypeChecked(ChannelType type, bool checked) = 0;
  virtual bool isEnglishChecked() const = 0;
  virtual void setEnglishChecked(bool checked) = 0;
  virtual bool isSIChecked() const = 0;
  virtual void setSIChecked(bool checked) = 0;

  // The channel title on the tool bar, and its blinking until a type is chosen.
  virtual std::string title() const = 0;
  virtual void setTitle(std::string_view title) = 0;
  virtual void setTitleVisible(bool visible) = 0;
  virtual void stopTitleBlink() = 0;

  // Captions of the size row and the side row, and the side row's visibility.
  virtual std::string diamWidthCaption() const = 0;
  virtual void setDiamWidthCaption(std::string_view caption) = 0;
  virtual std::string sideCaption() const = 0;
  virtual void setSideCaption(std::string_view caption) = 0;
  virtual bool isSideRowVisible() const = 0;
  virtual void setSideRowVisible(bool visible) = 0;

  // The system beep of a rejected entry.
  virtual void beep() = 0;
  // Hourglass pointer for work that may take a moment, and one pass over pending window events.
  virtual void setWaitCursor(bool on) = 0;
  virtual void processPendingEvents() = 0;

  // Asks, as a modal box with the three answers, the question (title and text) before a command on a
  // profile whose inputs are no longer those shown. A view that cannot ask cancels.
  virtual StaleChoice askStaleChoice(const Message& question) {
    (void)question;
    return StaleChoice::Cancel;
  }
};

}  // namespace corvane
