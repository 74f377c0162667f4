// SPDX-License-Identifier: GPL-3.0-or-later
// The plot command of the Profile menu. It owns the plot window and the plot setup dialog, which
// stay loaded (and keep their settings) until they are closed from their system menus. The plot
// window is not modal: it stays open beside the main window and follows every new profile.
#pragma once

#include <functional>

#include <QPointer>

#include "form/mainview.h"
#include "widgets/modalrunner.h"

class QPrinter;
class QWidget;

namespace corvane {

class Graph;
struct GraphPicture;
class PlotSetupDialog;
class PlotWindow;

class PlotCommand {
 public:
  PlotCommand(QWidget* parent, MainView& view, QPrinter& printer);
  ~PlotCommand();
  PlotCommand(const PlotCommand&) = delete;
  PlotCommand& operator=(const PlotCommand&) = delete;

  void run();
  // After a compute or an open: an open plot window plots what the view now shows.
  void profileChanged();

  // The loaded windows, or null when not loaded.
  PlotWindow* plotWindow() const;
  PlotSetupDialog* setupDialog() const;

  // How the setup dialog is shown modally.
  void setModalRunner(widgets::ModalRunner runner);
  // What F9 in the plot window does.
  void setComputeAction(std::function<void()> compute) { m_compute = std::move(compute); }
  // The profile file's name, from which Save Image proposes a name (the title when empty).
  void setProfileFileSource(std::function<QString()> source) { m_profileFile = std::move(source); }

 private:
  PlotWindow& loadPlotWindow();
  PlotSetupDialog& loadSetupDialog();
  GraphPicture picture(const Graph& graph) const;
  // Draws the view's profile; false, with the window hidden, when the graph refuses it.
  bool draw(PlotWindow& window);

  QWidget* m_parent;
  MainView& m_view;
  QPrinter& m_printer;
  std::function<QString()> m_profileFile;
  std::function<void()> m_compute;
  widgets::ModalRunner m_runner = &widgets::RunModal;
  QPointer<PlotWindow> m_window;
  QPointer<PlotSetupDialog> m_setup;
};

}  // namespace corvane
