// SPDX-License-Identifier: GPL-3.0-or-later
// The print command of the File menu and the tool bar: the print dialog, then the report.
#pragma once

#include <functional>
#include <optional>

#include "form/mainview.h"

class QPrintDialog;
class QPrinter;
class QWidget;

namespace corvane {

// The report on the printer: the page size of its queue, one copy per pass, the document's name,
// and the printer's own texts for its failures. As PrintReport otherwise.
bool PrintReportOnPrinter(MainView& view, QPrinter& printer, int copies);

class PrintCommand {
 public:
  // Shows the print dialog for the printer; the chosen number of copies, or nothing when the
  // user cancels. Tests put their own choice in its place.
  using PrintDialog = std::function<std::optional<int>(QPrinter& printer, QWidget* parent)>;

  PrintCommand(QWidget* parent, MainView& view, QPrinter& printer);

  void run();

  void setPrintDialog(PrintDialog dialog) { m_dialog = std::move(dialog); }
  // The standard print dialog: copies, no page range, no selection, no print to file.
  static std::optional<int> ShowPrintDialog(QPrinter& printer, QWidget* parent);
  static void PreparePrintDialog(QPrintDialog& dialog);

 private:
  QWidget* m_parent;
  MainView& m_view;
  QPrinter& m_printer;
  PrintDialog m_dialog = &PrintCommand::ShowPrintDialog;
};

}  // namespace corvane
