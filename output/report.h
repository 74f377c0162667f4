// The printed report of the profile the main window shows.
#pragma once

#include <QFont>
#include <QString>

#include "engine/mainview.h"
#include "messages/catalogue.h"

class QDate;
class QPagedPaintDevice;

namespace corvane {

// The report's font: the metric twin of Times New Roman.
QFont ReportFont(double pointSize, bool italic = false);

// "dddd, mmmm d, yyyy" in the system's language.
QString ReportDate(const QDate& date);

// Prints the report copies times (less than 1 counts as 1), each copy from a new page, and ends
// the document. Works on a QPrinter (then one copy per pass: the printer's own copy count is set
// to 1) or on any other paged device such as a QPdfWriter. Shows "Print Error" (or the given
// message, for an export) with the system's text through the view on any failure and returns
// false then; the hourglass is up meanwhile.
bool PrintReport(MainView& view, QPagedPaintDevice& device, int copies,
                 MessageId failure = MessageId::PrintError);

}  // namespace corvane
