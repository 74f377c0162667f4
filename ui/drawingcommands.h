// SPDX-License-Identifier: GPL-3.0-or-later
// The commands whose windows draw or print: the plot, the long section, the rating curve, the
// hydraulic jump and the culvert, and the printer with its report. They need Qt Charts, Svg and PrintSupport,
// which the main window does not show at start, so the desktop program loads them from a module
// on their first use.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <QPageLayout>
#include <QString>

class QWidget;

namespace corvane {
class MainView;
}

namespace corvane::ui {

class DrawingCommands {
 public:
  virtual ~DrawingCommands() = default;

  virtual void print() = 0;
  virtual void printSetup() = 0;
  // The printer's page, for a report PDF that matches the printout.
  virtual QPageLayout reportPageLayout() = 0;
  virtual void plot() = 0;
  virtual void ratingCurve() = 0;
  virtual void hydraulicJump() = 0;
  virtual void culvert() = 0;
  virtual void longSection() = 0;
  // After a compute or an open: the open analysis windows redraw from what the view now shows.
  virtual void profileChanged() = 0;
};

struct DrawingContext {
  QWidget* window;  // the parent of every window and dialog
  MainView* view;
  // The profile file's name, from which Save Image proposes a name (the title when empty).
  std::function<QString()> profileFileName;
};

// Raised whenever DrawingCommands or DrawingContext changes.
inline constexpr int kDrawingAbi = 2;
inline constexpr const char* kDrawingModuleName = "corvane-draw.so";
inline constexpr const char* kDrawingEntryName = "corvane_drawing_commands";
// The module's entry: null for another ABI.
using DrawingEntry = DrawingCommands* (*)(int abi, const DrawingContext* context);

// The drawing commands for a window. The desktop program loads them from the module (beside the
// program, or in lib/corvane/modules/ of an installed tree); a program that links them in (the
// tests) makes them at once. Null, with the reason in failure, when the module cannot be used.
std::unique_ptr<DrawingCommands> MakeDrawingCommands(const DrawingContext& context, std::string& failure);

}  // namespace corvane::ui
