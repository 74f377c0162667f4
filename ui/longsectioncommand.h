// SPDX-License-Identifier: GPL-3.0-or-later
// "Long Section..." in the Profile menu: refuses without a profile, as Plot does, and otherwise
// shows the long section window, which is not modal and follows every new profile of the view.
#pragma once

#include <QPointer>
#include <QStringList>
#include <functional>

#include "form/mainview.h"

class QPrinter;
class QWidget;

namespace corvane {

class LongSectionWindow;

// The case a printout of the shown profile names: the channel, shape, units and inputs of the
// run shown (the title alone for a profile without them).
QStringList ProfileCaseLines(const MainView& view);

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
  // What F9 in the window does.
  void setComputeAction(std::function<void()> compute) { m_compute = std::move(compute); }

 private:
  QWidget* m_parent;
  MainView& m_view;
  QPrinter& m_printer;
  std::function<void()> m_compute;
  QPointer<LongSectionWindow> m_window;
};

}  // namespace corvane
