// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/plotcommand.h"

#include "widgets/filedialog.h"

#include <QPrinter>
#include <exception>

#include "engine/boxread.h"
#include "form/commands.h"
#include "engine/shape.h"
#include "engine/texts.h"
#include "files/proposedname.h"
#include "messages/catalogue.h"
#include "windows/graph.h"
#include "windows/plotsetupdialog.h"
#include "windows/plotwindow.h"
#include "ui/longsectioncommand.h"
#include "widgets/analysiswindow.h"
#include "widgets/printer.h"
#include "widgets/text.h"

namespace corvane {
namespace {

// NoProfile's test, without its moving the grid's current cell: a compute must leave that where it is.
bool HoldsProfile(const MainView& view) {
  for (Box box : {Box::XL, Box::Q, Box::D, Box::RN, Box::SO, Box::YCont})
    if (view.boxText(box).empty()) return false;
  return !view.clipText().empty() && !view.cellText(1, 0).empty();
}

}  // namespace

// Draws the shown profile as a graph in a window run modally. run() checks for a profile, gets the
// window from loadPlotWindow(), fills its graph from the grid through picture() and hands the
// window to m_runner. The window and the setup dialog are made on first use and kept until they
// report themselves unloaded. The window's callbacks hold this object, so it must not outlive the
// command.
PlotCommand::PlotCommand(QWidget* parent, MainView& view, QPrinter& printer)
    : m_parent(parent), m_view(view), m_printer(printer) {
  widgets::AdoptQueuePageSize(m_printer);
}

// The QPointers are null if the parent widget has already deleted the windows, and deleting null
// does nothing.
PlotCommand::~PlotCommand() {
  delete m_window.data();
  delete m_setup.data();
}

PlotWindow* PlotCommand::plotWindow() const {
  return m_window && !m_window->isUnloaded() ? m_window.data() : nullptr;
}

PlotSetupDialog* PlotCommand::setupDialog() const {
  return m_setup && !m_setup->isUnloaded() ? m_setup.data() : nullptr;
}

// Kept for windows loaded later and passed on at once to one that already exists.
void PlotCommand::setModalRunner(widgets::ModalRunner runner) {
  m_runner = std::move(runner);
  if (m_window) m_window->setSetupRunner(m_runner);
}

PlotWindow& PlotCommand::loadPlotWindow() {
  if (m_window && m_window->isUnloaded()) {
    // The setup dialog, shown over the plot window, outlives it.
    if (m_setup && m_setup->parentWidget() == m_window) m_setup->setParent(m_parent, m_setup->windowFlags());
    delete m_window.data();
  }
  if (!m_window) {
    m_window = new PlotWindow(m_parent, m_printer, [this]() -> PlotSetupDialog& { return loadSetupDialog(); });
    m_window->setSetupRunner(m_runner);
    m_window->setMessageSink(&m_view);
    m_window->setComputeAction([this] { if (m_compute) m_compute(); });
    m_window->setImageNameProposal([this](const QString& suffix) {
      const QString profileFile = m_profileFile ? m_profileFile() : QString();
      return QString::fromStdString(ProposedFileName(profileFile.toStdString(), m_view.title(), suffix.toStdString()));
    });
  }
  return *m_window;
}

PlotSetupDialog& PlotCommand::loadSetupDialog() {
  // Not deleted here while it may still be on the stack of its own close: only once unloaded
  // and asked for again.
  if (m_setup && m_setup->isUnloaded()) m_setup->deleteLater(), m_setup = nullptr;
  if (!m_setup) m_setup = new PlotSetupDialog(m_parent, m_view);
  return *m_setup;
}

// Depth, energy, area, velocity and top width against the distance, as the grid shows them; the
// left title stays as the user set it.
GraphPicture PlotCommand::picture(const Graph& graph) const {
  GraphPicture picture;
  // Row 0 of the grid holds the headings, which become the curve names.
  for (int col = 1; col <= 5; ++col) picture.curves.push_back({QString::fromStdString(m_view.cellText(0, col)), {}});
  // The first row with an empty distance ends the profile. Grid columns 1 to 5 fill curves 0 to 4.
  for (int row = 1; row < kGridRows && !m_view.cellText(row, 0).empty(); ++row) {
    const double distance = ReadLeadingNumber(m_view.cellText(row, 0));
    for (int col = 1; col <= 5; ++col)
      picture.curves[col - 1].points.append(QPointF(distance, ReadLeadingNumber(m_view.cellText(row, col))));
  }
  if (picture.curves[0].points.empty()) throw GraphError("The profile has no rows to plot.");
  picture.title = QString::fromStdString(m_view.title());
  picture.bottomTitle = QStringLiteral("Channel Length, ") + widgets::ToQString(LengthUnit(CheckedUnits(m_view)));
  picture.leftTitle = graph.picture().leftTitle;
  return picture;
}

bool PlotCommand::draw(PlotWindow& window) {
  try {
    Graph& graph = window.graph();
    graph.draw(picture(graph), graph.graphStyle());
    // Until the user gives the y axis a title, it names the curves' units.
    const UnitSystem units = CheckedUnits(m_view);
    graph.setLeftUnits(widgets::ToQString(LengthUnit(units)) + QStringLiteral(", ") +
                       widgets::ToQString(AreaUnit(units)) + QStringLiteral(", ") +
                       widgets::ToQString(VelocityUnit(units)));
  } catch (const std::exception&) {
    window.hide();
    m_view.showMessage(CatalogueMessage(MessageId::PlotFailed));
    return false;
  }
  window.setCase(ProfileCaseLines(m_view));
  return true;
}

void PlotCommand::run() {
  if (!RequireProfile(m_view, MessageId::PlottingError)) return;
  PlotWindow* window = nullptr;
  try {
    window = &loadPlotWindow();
  } catch (const std::exception&) {
    m_view.showMessage(CatalogueMessage(MessageId::PlotFailed));
    return;
  }
  if (!draw(*window)) return;
  // Beside the main window the first time; where the user left it afterwards.
  if (!window->isVisible()) {
    if (!window->property("placed").toBool()) {
      widgets::PlaceBeside(window, m_parent);
      window->setProperty("placed", true);
    }
    window->show();
  }
  window->raise();
  window->activateWindow();
}

void PlotCommand::profileChanged() {
  PlotWindow* window = plotWindow();
  if (!window || !window->isVisible()) return;
  if (HoldsProfile(m_view)) {
    draw(*window);
    return;
  }
  // Nothing to plot any more: an empty graph rather than a profile the grid no longer shows.
  Graph& graph = window->graph();
  GraphPicture empty = graph.picture();
  empty.curves.clear();
  graph.draw(std::move(empty), graph.graphStyle());
  window->setCase({}, QStringLiteral("No profile to plot: compute or open one."));
}

}  // namespace corvane
