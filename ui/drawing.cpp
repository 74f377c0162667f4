// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/drawing.h"

#include <QAction>
#include <QPrinter>

#include "form/mainview.h"
#include "report/reportpdf.h"
#include "ui/hydraulicscommands.h"
#include "ui/longsectioncommand.h"
#include "ui/plotcommand.h"
#include "ui/printcommand.h"
#include "ui/printsetupdialog.h"
#include "widgets/printer.h"

namespace corvane::ui {

// Passes a window's print, plot and analysis commands on to objects that are built at first use
// and then kept. Each accessor makes its object if there is none yet, and the command objects are
// all handed the same printer, so building the first of them builds the printer too. The window
// and view in the context are borrowed and must outlive this object.
Drawing::Drawing(DrawingContext context) : m_context(std::move(context)) {}

// Defined here because the header only declares the command classes, and deleting them needs their
// full types. Members are destroyed in reverse order, so the commands go before the printer they
// were given.
Drawing::~Drawing() = default;

QPrinter& Drawing::printer() {
  if (!m_printer) m_printer = std::make_unique<widgets::Printer>(QPrinter::HighResolution);
  return *m_printer;
}

PrintCommand& Drawing::printCommand() {
  if (!m_printCommand) m_printCommand = std::make_unique<PrintCommand>(m_context.window, *m_context.view, printer());
  return *m_printCommand;
}

PlotCommand& Drawing::plotCommand() {
  if (!m_plotCommand) {
    m_plotCommand = std::make_unique<PlotCommand>(m_context.window, *m_context.view, printer());
    m_plotCommand->setProfileFileSource(m_context.profileFileName);
    m_plotCommand->setComputeAction([this] { compute(); });
  }
  return *m_plotCommand;
}

HydraulicsCommands& Drawing::hydraulicsCommands() {
  if (!m_hydraulicsCommands) {
    m_hydraulicsCommands = std::make_unique<HydraulicsCommands>(m_context.window, *m_context.view, printer());
    // The action captures this, which holds because the command object is owned here and is
    // destroyed with it.
    m_hydraulicsCommands->setComputeAction([this] { compute(); });
  }
  return *m_hydraulicsCommands;
}

LongSectionCommand& Drawing::longSectionCommand() {
  if (!m_longSectionCommand) {
    m_longSectionCommand = std::make_unique<LongSectionCommand>(m_context.window, *m_context.view, printer());
    m_longSectionCommand->setComputeAction([this] { compute(); });
  }
  return *m_longSectionCommand;
}

// F9 in an analysis window: Profile > Compute of the main window, as if chosen there, so that
// every open window follows.
void Drawing::compute() {
  // The menu item is found by its object name; if that name changes, F9 silently does nothing.
  if (QAction* item = m_context.window->findChild<QAction*>(QStringLiteral("mnuCompute"))) item->trigger();
}

void Drawing::print() { printCommand().run(); }

void Drawing::printSetup() {
  // The dialog gets the shared printer itself, not one of its own.
  PrintSetupDialog dialog(printer(), m_context.window);
  dialog.exec();  // cancelled: the previous printer stays, no message
}

QPageLayout Drawing::reportPageLayout() { return widgets::PrintedPageLayout(printer(), DefaultReportPageLayout()); }

void Drawing::plot() { plotCommand().run(); }
void Drawing::ratingCurve() { hydraulicsCommands().ratingCurve(); }
void Drawing::hydraulicJump() { hydraulicsCommands().hydraulicJump(); }
void Drawing::culvert() { hydraulicsCommands().culvert(); }
void Drawing::longSection() { longSectionCommand().run(); }

void Drawing::profileChanged() {
  if (m_plotCommand) m_plotCommand->profileChanged();
  if (m_longSectionCommand) m_longSectionCommand->profileChanged();
  if (m_hydraulicsCommands) m_hydraulicsCommands->profileChanged();
}

}  // namespace corvane::ui
