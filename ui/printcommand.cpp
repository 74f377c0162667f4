// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/printcommand.h"

#include <QPrinter>
#include <exception>

#include "form/commands.h"
#include "messages/catalogue.h"
#include "report/report.h"
#include "ui/profilecommand.h"
#include "widgets/printer.h"

namespace corvane {
// Prints the profile report after asking for the number of copies. PrintCommand::run() gives
// RunOnProfile() the dialog and the printing step, which ends here. The copies go to PrintReport()
// while the printer's own count stays at 1; otherwise 3 copies on a printer set to 3 could come
// out as 9.
bool PrintReportOnPrinter(MainView& view, QPrinter& printer, int copies) {
  widgets::AdoptQueuePageSize(printer);
  printer.setCopyCount(1);
  printer.setDocName(QStringLiteral("Water-Surface Profile Report"));
  const DeviceChecks checks{[&printer] { return widgets::PrinterStartFailureText(printer); },
                            [&printer] { return printer.printerState() == QPrinter::Error; }};
  return PrintReport(view, printer, copies, MessageId::PrintError, checks);
}

PrintCommand::PrintCommand(QWidget* parent, MainView& view, QPrinter& printer)
    : m_parent(parent), m_view(view), m_printer(printer) {
  widgets::AdoptQueuePageSize(m_printer);
}

void PrintCommand::PreparePrintDialog(QPrintDialog& dialog) { widgets::PreparePrintDialog(dialog); }

std::optional<int> PrintCommand::ShowPrintDialog(QPrinter& printer, QWidget* parent) {
  return widgets::ShowPrintDialog(printer, parent);
}

void PrintCommand::run() {
  const auto askForCopies = [this]() -> std::optional<int> {
    try {
      m_printer.setCopyCount(1);
      return m_dialog(m_printer, m_parent);
    } catch (const std::exception&) {
      return std::nullopt;  // a failed dialog ends the command like a cancelled one
    }
  };
  RunOnProfile(m_view, MessageId::PrintingError, askForCopies,
               [this](MainView& view, int copies) { PrintReportOnPrinter(view, m_printer, copies == 0 ? 1 : copies); });
}

}  // namespace corvane
