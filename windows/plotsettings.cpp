// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/plotsettings.h"

#include <QPrinter>

#include "windows/graph.h"

namespace corvane {

void ApplyPlotSettings(const PlotSettings& settings, Graph& graph, QPrinter& printer) {
  if (!printer.setPageOrientation(settings.orientation))
    throw GraphError("The printer does not accept the page orientation.");
  GraphStyle style = graph.graphStyle();
  style.area = settings.areaGraph;
  // Patterned lines keep the width chosen before.
  style.patternedLines = settings.lines == PlotSettings::Lines::Patterned;
  if (settings.lines != PlotSettings::Lines::Patterned) style.thickLines = settings.lines == PlotSettings::Lines::Thick;
  GraphPicture picture = graph.picture();
  if (settings.graphTitle) picture.title = *settings.graphTitle;
  if (settings.bottomTitle) picture.bottomTitle = *settings.bottomTitle;
  if (settings.leftTitle) picture.leftTitle = *settings.leftTitle;
  graph.draw(std::move(picture), style);
}

}  // namespace corvane
