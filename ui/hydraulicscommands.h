// SPDX-License-Identifier: GPL-3.0-or-later
// The rating curve and hydraulic jump commands of the Profile menu. Each shows its window for
// the main window's channel; the windows are not modal, and an open one follows every compute.
#pragma once

#include <QPointer>
#include <functional>

#include "form/mainview.h"
#include "widgets/filedialog.h"

class QPrinter;
class QWidget;

namespace corvane::windows {
class JumpWindow;
class RatingWindow;
}

namespace corvane {

class HydraulicsCommands {
 public:
  HydraulicsCommands(QWidget* parent, MainView& view, QPrinter& printer);
  ~HydraulicsCommands();
  HydraulicsCommands(const HydraulicsCommands&) = delete;
  HydraulicsCommands& operator=(const HydraulicsCommands&) = delete;

  void ratingCurve();
  void hydraulicJump();
  // After a compute or an open: the open windows take the main window's channel again.
  void profileChanged();

  windows::RatingWindow* ratingWindow() const;
  windows::JumpWindow* jumpWindow() const;

  void setFileDialogRunner(widgets::FileDialogRunner runner) { m_fileDialogRunner = std::move(runner); }
  // What F9 in either window does.
  void setComputeAction(std::function<void()> compute) { m_compute = std::move(compute); }

 private:
  void present(QWidget& window) const;

  QWidget* m_parent;
  MainView& m_view;
  QPrinter& m_printer;
  widgets::FileDialogRunner m_fileDialogRunner = &widgets::ExecFileDialog;
  std::function<void()> m_compute;
  QPointer<windows::RatingWindow> m_rating;
  QPointer<windows::JumpWindow> m_jump;
};

}  // namespace corvane
