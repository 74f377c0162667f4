// SPDX-License-Identifier: GPL-3.0-or-later
// A window that hands every call to an in-memory form, for a test that watches some of the calls:
// it overrides those and forwards them on itself.
#pragma once

#include <string>
#include <string_view>

#include "form/mainview.h"
#include "form/memoryform.h"

namespace corvane::testing {

// Passes each overridden MainView call straight to the member form and keeps no state of its own,
// so what is written through the view can be read back through it. A test derives from it and
// replaces just the calls it wants to watch. Such an override has to call form, or this class's
// version, itself; otherwise the write is lost and later reads show the old value. A call that
// form makes on itself does not come back through the derived class, so a watcher sees just what
// the caller asked of the view.
class ForwardingView : public MainView {
 public:
  // Public so that a test can prepare or inspect the form directly; calls made on it this way go
  // past the overrides and are not seen by a watcher.
  MemoryForm form;

  void showMessage(const Message& m) override { form.showMessage(m); }
  void setWaitCursor(bool on) override { form.setWaitCursor(on); }
  void processPendingEvents() override { form.processPendingEvents(); }
  std::string boxText(Box b) const override { return form.boxText(b); }
  void setBoxText(Box b, std::string_view t) override { form.setBoxText(b, t); }
  std::string labelText(ResultLabel l) const override { return form.labelText(l); }
  void setLabelText(ResultLabel l, std::string_view t) override { form.setLabelText(l, t); }
  // Row first, then column, here and in setCellText; both are plain ints, so a swapped pair would
  // still compile.
  std::string cellText(int r, int c) const override { return form.cellText(r, c); }
  void setCellText(int r, int c, std::string_view t) override { form.setCellText(r, c, t); }
  int currentRow() const override { return form.currentRow(); }
  void setCurrentRow(int r) override { form.setCurrentRow(r); }
  int currentCol() const override { return form.currentCol(); }
  void setCurrentCol(int c) override { form.setCurrentCol(c); }
  void selectBlock(int r1, int c1, int r2, int c2) override { form.selectBlock(r1, c1, r2, c2); }
  std::string clipText() const override { return form.clipText(); }
  void setSelectionText(std::string_view t) override { form.setSelectionText(t); }
  void setTopRow(int r) override { form.setTopRow(r); }
  int gridPanelWidthTwips() const override { return form.gridPanelWidthTwips(); }
  void setColumnWidthTwips(int c, int w) override { form.setColumnWidthTwips(c, w); }
  const ComputedProfile* computedProfile() const override { return form.computedProfile(); }
  // The profile arrives by value and is moved on rather than copied again. An override that
  // records it must look at it before forwarding, since p is spent afterwards. An empty optional
  // is forwarded as empty.
  void setComputedProfile(std::optional<ComputedProfile> p) override { form.setComputedProfile(std::move(p)); }
  bool isChannelTypeChecked(ChannelType t) const override { return form.isChannelTypeChecked(t); }
  void setChannelTypeChecked(ChannelType t, bool on) override { form.setChannelTypeChecked(t, on); }
  bool isEnglishChecked() const override { return form.isEnglishChecked(); }
  void setEnglishChecked(bool on) override { form.setEnglishChecked(on); }
  bool isSIChecked() const override { return form.isSIChecked(); }
  void setSIChecked(bool on) override { form.setSIChecked(on); }
  std::string title() const override { return form.title(); }
  void setTitle(std::string_view t) override { form.setTitle(t); }
  void setTitleVisible(bool v) override { form.setTitleVisible(v); }
  void stopTitleBlink() override { form.stopTitleBlink(); }
  std::string diamWidthCaption() const override { return form.diamWidthCaption(); }
  void setDiamWidthCaption(std::string_view c) override { form.setDiamWidthCaption(c); }
  std::string sideCaption() const override { return form.sideCaption(); }
  void setSideCaption(std::string_view c) override { form.setSideCaption(c); }
  bool isSideRowVisible() const override { return form.isSideRowVisible(); }
  void setSideRowVisible(bool v) override { form.setSideRowVisible(v); }
  void beep() override { form.beep(); }
};

}  // namespace corvane::testing
