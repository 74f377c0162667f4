// SPDX-License-Identifier: GPL-3.0-or-later
// The rating curve, hydraulic jump and culvert commands of the Profile menu. The first two show
// their window for the main window's channel and follow every compute; the culvert's window holds a
// crossing of its own, proposed from the main window's boxes when it first opens. None is modal.
#pragma once

#include <QPointer>
#include <functional>

#include "form/mainview.h"
#include "widgets/filedialog.h"

class QPrinter;
class QWidget;

namespace corvane::windows {
class CulvertWindow;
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
  void culvert();
  // After a compute or an open: the open windows take the main window's channel again.
  void profileChanged();

  windows::RatingWindow* ratingWindow() const;
  windows::JumpWindow* jumpWindow() const;
  windows::CulvertWindow* culvertWindow() const;

  void setFileDialogRunner(widgets::FileDialogRunner runner) { m_fileDialogRunner = std::move(runner); }
  // What F9 in either window does.
  void setComputeAction(std::function<void()> compute) { m_compute = std::move(compute); }

 private:
  void present(QWidget& window) const;
  // The range for the main window's discharge into the rating window, unless the user typed one.
  void offerRange();

  QWidget* m_parent;
  MainView& m_view;
  QPrinter& m_printer;
  widgets::FileDialogRunner m_fileDialogRunner = &widgets::ExecFileDialog;
  std::function<void()> m_compute;
  QPointer<windows::RatingWindow> m_rating;
  QPointer<windows::JumpWindow> m_jump;
  QPointer<windows::CulvertWindow> m_culvert;
};

}  // namespace corvane
