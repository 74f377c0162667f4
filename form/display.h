// SPDX-License-Identifier: GPL-3.0-or-later
// Puts the result of one driver run into the window, in the order the run produced it.
#pragma once

#include <string>

#include "engine/computedprofile.h"
#include "form/mainview.h"
#include "engine/records.h"

namespace corvane {

void ShowProfileResult(MainView& view, const ProfileResult& result);

// The same for the compute: the run's texts, then its values as the view's current profile (with
// the box texts, title and labels as they now show), then the run's message. problem is the
// run's, with the control depth it used.
void ShowComputedProfile(MainView& view, const ChannelProblem& problem, const ProfileResult& run);

// After a profile file has been read into the view: its profile as numbers. When a run of the
// file's inputs gives exactly the table and labels shown, that run's values; otherwise each row
// is worked out from its shown depth through the section's geometry. No profile when the inputs
// are not a channel the compute would take or the labels are not a profile's.
void AdoptShownProfile(MainView& view);

}  // namespace corvane
