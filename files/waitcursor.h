// SPDX-License-Identifier: GPL-3.0-or-later
// The hourglass pointer of work that may take a moment.
#pragma once

#include "form/mainview.h"

namespace corvane {

// Sets the hourglass and lets pending window events run once, so that the pointer shows; the
// default pointer comes back on every way out, or earlier through restore().
class WaitCursor {
 public:
  explicit WaitCursor(MainView& view) : m_view(view) {
    m_view.setWaitCursor(true);
    m_view.processPendingEvents();
  }
  ~WaitCursor() { restore(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

  void restore() {
    if (!m_on) return;
    m_on = false;
    m_view.setWaitCursor(false);
  }

 private:
  MainView& m_view;
  bool m_on = true;
};

}  // namespace corvane
