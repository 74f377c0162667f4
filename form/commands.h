// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's commands, written once against MainView.
#pragma once

#include <optional>
#include <string_view>

#include "form/channelinput.h"
#include "form/mainview.h"
#include "engine/records.h"
#include "messages/catalogue.h"

namespace corvane {

inline constexpr std::string_view kPlaceholderTitle = "CHOOSE A CHANNEL TYPE";

// What the main window's load handler sets beyond its designed state: the grid headings and
// widths, and English units.
void InitializeMainWindow(MainView& view);

// The numeric filter the window runs on every change of a box: a text that is no number is
// thrown away whole, with a beep and "Input Error".
void CheckNumericEntry(MainView& view, Box box);

// A text typed or pasted into a box: written, then judged by the filter as typing is.
void EnterBoxText(MainView& view, Box box, std::string_view text);

// The compute command.
void ComputeProfile(MainView& view);

void ClearResultLabels(MainView& view);
void ClearInputs(MainView& view);

// True when there is no complete problem with a computed or opened profile (save, print and
// plot refuse then). Leaves the grid's current cell at row 1, column 0.
bool NoProfile(MainView& view);
// The precondition of every command on the shown profile (save, the exports, print, plot): false,
// once the refusal has been shown, when there is none.
bool RequireProfile(MainView& view, MessageId refusal);

// A choice from the channel-type menu.
void SelectChannelType(MainView& view, ChannelType type);
// The same by the item's index on the menu (1 to 4), as the headless program and a profile file
// name the type; anything else does nothing.
void SelectChannelType(MainView& view, int menuIndex);
void ChooseEnglishUnits(MainView& view);
void ChooseSIUnits(MainView& view);

// OK in the custom channel name dialog: the title exactly as typed, and the type chosen there
// (none: the type shown stays).
void ApplyCustomChannelName(MainView& view, std::string_view title, std::optional<ChannelType> type);

// The channel type the custom name dialog preselects, and the title it proposes.
ChannelType CustomNamePreselection(const MainView& view);
std::string CustomNameProposal(const MainView& view);

}  // namespace corvane
