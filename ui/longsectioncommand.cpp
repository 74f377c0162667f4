// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/longsectioncommand.h"

#include "engine/analysis.h"
#include "engine/computedprofile.h"
#include "form/commands.h"
#include "form/viewanalyses.h"
#include "messages/catalogue.h"
#include "windows/longsectionwindow.h"
#include "report/drawingpage.h"
#include "widgets/analysiswindow.h"
#include "widgets/printer.h"

namespace corvane {
namespace {

// The case the window's printout names: the channel, shape, units and inputs of the run shown.
QStringList CaseOf(const MainView& view) {
  const ComputedProfile* profile = view.computedProfile();
  if (!profile) return {QString::fromStdString(view.title())};
  return CaseLines(profile->title, profile->problem, true);
}

}  // namespace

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
  m_window->showAnalysis(std::move(analysis), CaseOf(m_view));
  if (!m_window->isVisible()) {
    m_window->show();
    if (made) widgets::PlaceBeside(m_window, m_parent);
  }
  m_window->raise();
  m_window->activateWindow();
}

void LongSectionCommand::profileChanged() {
  if (m_window && m_window->isVisible()) m_window->showAnalysis(AnalyseProfile(m_view), CaseOf(m_view));
}

}  // namespace corvane
