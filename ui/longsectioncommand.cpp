// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/longsectioncommand.h"

#include "engine/analysis.h"
#include "engine/computedprofile.h"
#include "engine/format.h"
#include "engine/shape.h"
#include "form/commands.h"
#include "form/viewanalyses.h"
#include "messages/catalogue.h"
#include "windows/longsectionwindow.h"
#include "report/drawingpage.h"
#include "widgets/analysiswindow.h"
#include "widgets/printer.h"

namespace corvane {

QStringList ProfileCaseLines(const MainView& view) {
  const ComputedProfile* profile = view.computedProfile();
  if (!profile) return {QString::fromStdString(view.title())};
  QStringList lines = CaseLines(profile->title, profile->problem, true);
  // A title that names the shape already ("TRAPEZOIDAL CHANNEL") is not followed by the shape again.
  const ShapeFacts& shape = FactsOf(profile->problem.channelType.value_or(ChannelType::Trapezoidal));
  const QString shapeName = QString::fromUtf8(shape.optionCaption.data(), static_cast<qsizetype>(shape.optionCaption.size()));
  if (lines.size() > 1 && lines[0].contains(shapeName, Qt::CaseInsensitive) && lines[1].startsWith(shapeName + ", "))
    lines[1].remove(0, shapeName.size() + 2);
  // The control depth the profile starts from, and where.
  if (lines.size() > 3 && profile->control) {
    const std::string unit(LengthUnit(profile->problem.units));
    lines[3] += QStringLiteral(", Control Depth = ") +
                QString::fromStdString(FormatFixed2(profile->problem.controlDepth) + " " + unit + " (" +
                                       std::string(ControlWord(*profile->control)) + ")");
  }
  return lines;
}

LongSectionCommand::LongSectionCommand(QWidget* parent, MainView& view, QPrinter& printer)
    : m_parent(parent), m_view(view), m_printer(printer) {}

LongSectionCommand::~LongSectionCommand() { delete m_window.data(); }

LongSectionWindow* LongSectionCommand::window() const { return m_window.data(); }

void LongSectionCommand::run() {
  if (!RequireProfile(m_view, MessageId::LongSectionError)) return;
  // Labels that are no profile's (a file made by hand) are refused the same way.
  std::optional<ProfileAnalysis> analysis = AnalyseProfile(m_view);
  if (!analysis) {
    m_view.showMessage(CatalogueMessage(MessageId::LongSectionError));
    return;
  }
  const bool made = !m_window;
  if (made) {
    widgets::AdoptQueuePageSize(m_printer);
    m_window = new LongSectionWindow(m_parent, m_printer);
    m_window->setComputeAction([this] { if (m_compute) m_compute(); });
  }
  m_window->showAnalysis(std::move(analysis), ProfileCaseLines(m_view));
  if (!m_window->isVisible()) {
    // Placed before it is shown, so that the window manager maps it there at once.
    if (made) widgets::PlaceBeside(m_window, m_parent);
    m_window->show();
  }
  m_window->raise();
  m_window->activateWindow();
}

void LongSectionCommand::profileChanged() {
  if (m_window && m_window->isVisible()) m_window->showAnalysis(AnalyseProfile(m_view), ProfileCaseLines(m_view));
}

}  // namespace corvane
