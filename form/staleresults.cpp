// SPDX-License-Identifier: GPL-3.0-or-later
#include "form/staleresults.h"

#include <string>

#include "engine/shape.h"
#include "form/channelinput.h"
#include "form/commands.h"
#include "messages/catalogue.h"

namespace corvane {

bool ResultsStale(const MainView& view) {
  const ComputedProfile* profile = view.computedProfile();
  if (!profile) return false;
  const ChannelType type = profile->problem.channelType.value_or(ChannelType::Trapezoidal);
  if (CheckedChannelType(view) != type || CheckedUnits(view) != profile->problem.units) return true;
  for (int i = 0; i < 7; ++i) {
    std::string shown = view.boxText(kAllBoxes[i]);
    if (kAllBoxes[i] == Box::Slope) {
      if (!HasSideRow(type)) continue;
      // An empty side slope is the rectangle the compute wrote "0" for, and is saved so.
      if (shown.empty() && FactsOf(type).side == SideMeaning::SideSlope) shown.push_back('0');
    }
    if (shown != profile->boxes[i]) return true;
  }
  return false;
}

ComputedInputsView::ComputedInputsView(MainView& view) : m_view(view) {}

ChannelType ComputedInputsView::type() const {
  return profile().problem.channelType.value_or(ChannelType::Trapezoidal);
}

std::string ComputedInputsView::boxText(Box box) const { return profile().boxes[static_cast<int>(box)]; }
bool ComputedInputsView::isChannelTypeChecked(ChannelType t) const { return t == type(); }
bool ComputedInputsView::isEnglishChecked() const { return profile().problem.units == UnitSystem::English; }
bool ComputedInputsView::isSIChecked() const { return !isEnglishChecked(); }
std::string ComputedInputsView::title() const { return profile().title; }
std::string ComputedInputsView::diamWidthCaption() const { return std::string(FactsOf(type()).sizeCaption); }
std::string ComputedInputsView::sideCaption() const {
  return HasSideRow(type()) ? SideCaption(type(), profile().problem.units) : m_view.sideCaption();
}
bool ComputedInputsView::isSideRowVisible() const { return HasSideRow(type()); }

const Message& StaleQuestion() { return CatalogueMessage(MessageId::StaleResults); }

bool ProfileTarget::resolve(StaleChoice choice) {
  if (!ResultsStale(m_view)) return true;
  switch (choice) {
    case StaleChoice::ComputeAgain:
      ComputeProfile(m_view);
      return !ResultsStale(m_view) && m_view.computedProfile() && !NoProfile(m_view);
    case StaleChoice::KeepComputed:
      m_kept.emplace(m_view);
      return true;
    case StaleChoice::Cancel: break;
  }
  return false;
}

}  // namespace corvane
