// SPDX-License-Identifier: GPL-3.0-or-later
// The course of every command on the shown profile that asks where it goes: without a profile,
// the refusal; then the dialog (nothing more when it is cancelled); then the window's pending
// events, so that the dialog has left the screen; then the work.
#pragma once

#include <optional>

#include "form/commands.h"
#include "form/mainview.h"

namespace corvane {

template <class Ask, class Work>
void RunOnProfile(MainView& view, MessageId refusal, Ask ask, Work work) {
  if (!RequireProfile(view, refusal)) return;
  const auto choice = ask();
  if (!choice) return;
  view.processPendingEvents();
  work(*choice);
}

}  // namespace corvane
