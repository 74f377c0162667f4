// SPDX-License-Identifier: GPL-3.0-or-later
// "Long Section..." in the Profile menu: refuses without a profile, as Plot does, and otherwise
// shows the long section window, which is not modal and follows every new profile of the view.
#pragma once

#include <QPointer>

#include "engine/mainview.h"

class QPrinter;
class QWidget;

namespace corvane {

class LongSectionWindow;

class LongSectionCommand {
 public:
  LongSectionCommand(QWidget* parent, MainView& view, QPrinter& printer);
  ~LongSectionCommand();
  LongSectionCommand(const LongSectionCommand&) = delete;
  LongSectionCommand& operator=(const LongSectionCommand&) = delete;

  void run();
  // After a compute or an open: an open window redraws from what the view now shows.
  void profileChanged();

  // The window once made, or null.
  LongSectionWindow* window() const;

 private:
  QWidget* m_parent;
  MainView& m_view;
  QPrinter& m_printer;
  QPointer<LongSectionWindow> m_window;
};

}  // namespace corvane
