// What the report and the graph need from the printer beyond QPrinter itself.
#pragma once

#include <QPageLayout>
#include <QString>

class QPrinter;

namespace corvane::widgets {

// Gives a printer that goes to a print queue the queue's own default page size, once per queue:
// Qt starts every printer with the locale's page size instead. Later choices of the user (the
// printer setup or print dialog) are kept.
void AdoptQueuePageSize(QPrinter& printer);

// The page the printer prints the report on (size, orientation and the margins it cannot print
// in), for a PDF of the report that matches the printout; the fallback when the printer goes to
// no print queue.
QPageLayout PrintedPageLayout(QPrinter& printer, const QPageLayout& fallback);

// The system's text for a printer that could not be started.
QString PrinterStartFailureText(const QPrinter& printer);

}  // namespace corvane::widgets
