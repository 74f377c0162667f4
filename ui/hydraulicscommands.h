// SPDX-License-Identifier: GPL-3.0-or-later
// The rating curve and hydraulic jump commands of the Profile menu. Each opens its window for
// the main window's channel; the window stays loaded until the next command of its kind.
#pragma once

#include <QPointer>

#include "engine/mainview.h"
#include "widgets/filedialog.h"
#include "widgets/modalrunner.h"

class QPrinter;
class QWidget;

namespace corvane::hydraulics {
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

  hydraulics::RatingWindow* ratingWindow() const;
  hydraulics::JumpWindow* jumpWindow() const;

  void setModalRunner(widgets::ModalRunner runner) { m_runner = std::move(runner); }
  void setFileDialogRunner(widgets::FileDialogRunner runner) { m_fileDialogRunner = std::move(runner); }

 private:
  QWidget* m_parent;
  MainView& m_view;
  QPrinter& m_printer;
  widgets::ModalRunner m_runner = &widgets::RunModal;
  widgets::FileDialogRunner m_fileDialogRunner = &widgets::ExecFileDialog;
  QPointer<hydraulics::RatingWindow> m_rating;
  QPointer<hydraulics::JumpWindow> m_jump;
};

}  // namespace corvane
