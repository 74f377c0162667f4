// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot/plotsettings.h"

#include <QPrinter>

#include "plot/graph.h"

namespace corvane {

void ApplyPlotSettings(const PlotSettings& settings, Graph& graph, QPrinter& printer) {
  if (!printer.setPageOrientation(settings.orientation))
    throw GraphError("The printer does not accept the page orientation.");
  graph.setGraphType(settings.areaGraph ? Graph::kAreaGraph : Graph::kLineGraph);
  switch (settings.lines) {
    case PlotSettings::Lines::Thick:
      graph.setPatternedLines(0);
      graph.setThickLines(1);
      break;
    case PlotSettings::Lines::Thin:
      graph.setPatternedLines(0);
      graph.setThickLines(0);
      break;
    case PlotSettings::Lines::Patterned:
      graph.setPatternedLines(1);
      break;
  }
  if (settings.graphTitle) graph.setGraphTitle(*settings.graphTitle);
  if (settings.bottomTitle) graph.setBottomTitle(*settings.bottomTitle);
  if (settings.leftTitle) graph.setLeftTitle(*settings.leftTitle);
  graph.setDrawMode(Graph::kDrawRedraw);
}

}  // namespace corvane
