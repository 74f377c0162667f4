// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing commands of one main window and what they keep for its life: the one printer and
// the command objects, each made when first needed.
#pragma once

#include <memory>

#include "ui/drawingcommands.h"

class QPrinter;

namespace corvane {
class HydraulicsCommands;
class LongSectionCommand;
class PlotCommand;
class PrintCommand;
}  // namespace corvane

namespace corvane::ui {

class MainCommands;

class Drawing : public DrawingCommands {
 public:
  explicit Drawing(DrawingContext context);
  ~Drawing() override;

  void print() override;
  void printSetup() override;
  QPageLayout reportPageLayout() override;
  void plot() override;
  void ratingCurve() override;
  void hydraulicJump() override;
  void culvert() override;
  void longSection() override;
  void profileChanged() override;

  // Made when first needed: loading the print system takes a while.
  QPrinter& printer();
  PrintCommand& printCommand();
  // One for the window's life: the plot keeps its windows and settings between plots.
  PlotCommand& plotCommand();
  HydraulicsCommands& hydraulicsCommands();
  // Made by the first "Long Section..."; its window then follows every compute and open.
  LongSectionCommand& longSectionCommand();

 private:
  void compute();

  DrawingContext m_context;
  std::unique_ptr<QPrinter> m_printer;
  std::unique_ptr<PrintCommand> m_printCommand;
  std::unique_ptr<PlotCommand> m_plotCommand;
  std::unique_ptr<HydraulicsCommands> m_hydraulicsCommands;
  std::unique_ptr<LongSectionCommand> m_longSectionCommand;
};

// The drawing commands of a window in a program that links them in.
Drawing& LinkedDrawing(MainCommands& commands);

}  // namespace corvane::ui
