// SPDX-License-Identifier: GPL-3.0-or-later
// The course of every command on the shown profile that asks where it goes: without a profile,
// the refusal; with results of other inputs, the question whether to compute again; then the
// dialog (nothing more when it is cancelled); then the window's pending events, so that the dialog
// has left the screen; then the work, on the view it is to write out.
#pragma once

#include <optional>

#include "form/commands.h"
#include "form/mainview.h"
#include "form/staleresults.h"

namespace corvane {

template <class Ask, class Work>
void RunOnProfile(MainView& view, MessageId refusal, Ask ask, Work work) {
  if (!RequireProfile(view, refusal)) return;
  ProfileTarget target(view);
  if (!target.resolve()) return;
  const auto choice = ask();
  if (!choice) return;
  view.processPendingEvents();
  work(target.view(), *choice);
}

}  // namespace corvane
