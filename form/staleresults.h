// SPDX-License-Identifier: GPL-3.0-or-later
// Results that no longer belong to the inputs: after a compute or an open, the boxes, the units or
// the channel type may be changed (or a compute refused) while the grid still shows the profile of
// the inputs before. The window says so, and a command that writes the profile out (save, export,
// print) first asks whether to compute again or to keep the profile with the inputs it came from.
#pragma once

#include <optional>
#include <string_view>

#include "form/mainview.h"

namespace corvane {

// The status line's and the result labels' notice while the results are stale.
inline constexpr std::string_view kStaleNotice =
    "The results shown are of other inputs: compute again to update them.";
// The question's answers, as its buttons say them.
inline constexpr std::string_view kComputeAgainCaption = "Compute Again";
inline constexpr std::string_view kKeepComputedCaption = "Keep Computed";
inline constexpr std::string_view kCancelCaption = "Cancel";

// Whether the view shows a profile whose inputs (the boxes as the compute left them, the units, the
// channel type) differ from the boxes and menus now, as far as a saved file would show it: the side
// box counts only where the profile's shape has a side row, an empty side slope is its "0", and the
// title is a name, not an input.
bool ResultsStale(const MainView& view);

// The view with the inputs, units, shape and title its computed profile came from, and everything
// else (grid, labels, messages, the profile) the view's own: what save, export and print write when
// the computed profile is kept.
class ComputedInputsView final : public MainView {
 public:
  // view must show a computed profile.
  explicit ComputedInputsView(MainView& view);

  std::string boxText(Box box) const override;
  bool isChannelTypeChecked(ChannelType type) const override;
  bool isEnglishChecked() const override;
  bool isSIChecked() const override;
  std::string title() const override;
  std::string diamWidthCaption() const override;
  std::string sideCaption() const override;
  bool isSideRowVisible() const override;

  // Writes to the inputs would change the window: the inputs here are the profile's, so these go nowhere.
  void setBoxText(Box, std::string_view) override {}
  void setChannelTypeChecked(ChannelType, bool) override {}
  void setEnglishChecked(bool) override {}
  void setSIChecked(bool) override {}
  void setTitle(std::string_view) override {}
  void setDiamWidthCaption(std::string_view) override {}
  void setSideCaption(std::string_view) override {}
  void setSideRowVisible(bool) override {}

  std::string labelText(ResultLabel label) const override { return m_view.labelText(label); }
  void setLabelText(ResultLabel label, std::string_view text) override { m_view.setLabelText(label, text); }
  std::string cellText(int row, int col) const override { return m_view.cellText(row, col); }
  void setCellText(int row, int col, std::string_view text) override { m_view.setCellText(row, col, text); }
  int currentRow() const override { return m_view.currentRow(); }
  void setCurrentRow(int row) override { m_view.setCurrentRow(row); }
  int currentCol() const override { return m_view.currentCol(); }
  void setCurrentCol(int col) override { m_view.setCurrentCol(col); }
  void selectBlock(int r1, int c1, int r2, int c2) override { m_view.selectBlock(r1, c1, r2, c2); }
  std::string clipText() const override { return m_view.clipText(); }
  void setSelectionText(std::string_view text) override { m_view.setSelectionText(text); }
  void setTopRow(int row) override { m_view.setTopRow(row); }
  int gridPanelWidthTwips() const override { return m_view.gridPanelWidthTwips(); }
  void setColumnWidthTwips(int col, int twips) override { m_view.setColumnWidthTwips(col, twips); }
  const ComputedProfile* computedProfile() const override { return m_view.computedProfile(); }
  void setComputedProfile(std::optional<ComputedProfile> profile) override {
    m_view.setComputedProfile(std::move(profile));
  }
  void setTitleVisible(bool visible) override { m_view.setTitleVisible(visible); }
  void stopTitleBlink() override { m_view.stopTitleBlink(); }
  void beep() override { m_view.beep(); }
  void setWaitCursor(bool on) override { m_view.setWaitCursor(on); }
  void processPendingEvents() override { m_view.processPendingEvents(); }
  void showMessage(const Message& message) override { m_view.showMessage(message); }

 private:
  const ComputedProfile& profile() const { return *m_view.computedProfile(); }
  ChannelType type() const;

  MainView& m_view;
};

// The question before a command on stale results.
const Message& StaleQuestion();

// What a command on the shown profile (save, export, print) acts on, once any question is answered:
// the view itself (its results are its inputs', or have just been computed again), or the computed
// profile with its own inputs.
class ProfileTarget {
 public:
  explicit ProfileTarget(MainView& view) : m_view(view) {}
  // Nothing to ask when the results are the inputs'. Otherwise the answer: compute again (going on
  // only when that gives a profile of the inputs shown; a refusal has been shown), keep the computed
  // profile, or cancel. False: the command stops.
  bool resolve(StaleChoice choice);
  bool resolve() { return !ResultsStale(m_view) || resolve(m_view.askStaleChoice(StaleQuestion())); }
  MainView& view() { return m_kept ? static_cast<MainView&>(*m_kept) : m_view; }

 private:
  MainView& m_view;
  std::optional<ComputedInputsView> m_kept;
};

}  // namespace corvane
