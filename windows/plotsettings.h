// SPDX-License-Identifier: GPL-3.0-or-later
// What the plot setup dialog hands back: the page orientation of the printed graph, the graph's
// style and lines, and the titles the user asked to change.
#pragma once

#include <optional>

#include <QPageLayout>
#include <QString>

class QPrinter;

namespace corvane {

class Graph;

struct PlotSettings {
  enum class Lines { Thick, Thin, Patterned };

  QPageLayout::Orientation orientation = QPageLayout::Portrait;
  bool areaGraph = false;
  Lines lines = Lines::Thick;
  // Only the checked titles; the others stay as they are.
  std::optional<QString> graphTitle, bottomTitle, leftTitle;
};

// Sets the printer's page orientation and the graph's style, lines and titles, then redraws the
// graph. Throws GraphError when the printer refuses the orientation.
void ApplyPlotSettings(const PlotSettings& settings, Graph& graph, QPrinter& printer);

}  // namespace corvane
