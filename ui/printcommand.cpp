// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/printcommand.h"

#include <QEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <exception>

#include "engine/commands.h"
#include "messages/catalogue.h"
#include "report/report.h"
#include "ui/profilecommand.h"
#include "widgets/printer.h"

namespace corvane {
namespace {

class RangeHider : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show)
      if (auto* range = watched->findChild<QWidget*>(QStringLiteral("gbPrintRange"))) range->hide();
    return false;
  }
};

}  // namespace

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

void PrintCommand::PreparePrintDialog(QPrintDialog& dialog) {
  dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
  dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
  dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
  // Qt greys the page range out but shows its group again each time the dialog is shown, with a
  // page-set choice besides: hidden once the dialog is up.
  dialog.installEventFilter(new RangeHider(&dialog));
}

std::optional<int> PrintCommand::ShowPrintDialog(QPrinter& printer, QWidget* parent) {
  QPrintDialog dialog(&printer, parent);
  PreparePrintDialog(dialog);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return printer.copyCount();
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
               [this](int copies) { PrintReportOnPrinter(m_view, m_printer, copies == 0 ? 1 : copies); });
}

}  // namespace corvane
