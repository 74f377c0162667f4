// SPDX-License-Identifier: GPL-3.0-or-later
// What the report and the graph need from the printer beyond QPrinter itself.
#pragma once

#include <QPageLayout>
#include <QPrinter>
#include <QRectF>
#include <QString>
#include <functional>
#include <optional>

#include "messages/message.h"

class QPainter;
class QPrintDialog;
class QWidget;

namespace corvane::widgets {

// The program's printer: it remembers the queue whose page size it took.
class Printer : public QPrinter {
 public:
  using QPrinter::QPrinter;

 private:
  friend void AdoptQueuePageSize(QPrinter& printer);
  QString m_adoptedQueue;
};

// Gives a printer that goes to a print queue the queue's own default page size: Qt starts every
// printer with the locale's page size instead. A Printer takes it once per queue, so that later
// choices of the user (the printer setup or print dialog) are kept; any other QPrinter each time.
void AdoptQueuePageSize(QPrinter& printer);

// The page the printer prints the report on (size, orientation and the margins it cannot print
// in), for a PDF of the report that matches the printout; the fallback when the printer goes to
// no print queue.
QPageLayout PrintedPageLayout(QPrinter& printer, const QPageLayout& fallback);

// The system's text for a printer that could not be started.
QString PrinterStartFailureText(const QPrinter& printer);

// The print dialog every Print of the program shows: copies, no page range, no selection, no
// print to file. The chosen number of copies, or nothing when the user cancels; tests put a
// runner of their own in its place.
using PrintDialogRunner = std::function<std::optional<int>(QPrinter& printer, QWidget* parent)>;
std::optional<int> ShowPrintDialog(QPrinter& printer, QWidget* parent);
void PreparePrintDialog(QPrintDialog& dialog);

// One document of copies pages (at least one), each painted by page on the printer's paint
// rectangle, one copy per pass. "Print Error" with the system's text when it fails.
std::optional<Message> PrintPages(QPrinter& printer, const QString& docName, int copies,
                                  const std::function<void(QPainter&)>& page);

}  // namespace corvane::widgets
