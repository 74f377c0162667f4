// SPDX-License-Identifier: GPL-3.0-or-later
// The printed report of the profile the main window shows.
#pragma once

#include <functional>

#include <QFont>
#include <QString>

#include "form/mainview.h"
#include "messages/catalogue.h"

class QDate;
class QPagedPaintDevice;

namespace corvane {

// The report's font: the metric twin of Times New Roman.
QFont ReportFont(double pointSize, bool italic = false);

// "dddd, mmmm d, yyyy" in the system's language.
QString ReportDate(const QDate& date);

// What a device that is more than a document (a printer) says about its own failures.
struct DeviceChecks {
  // The system's text for a device that could not be started.
  std::function<QString()> startFailureText;
  // True when the device reported an error while the document was sent.
  std::function<bool()> failedWhileSending;
};

// Prints the report copies times (less than 1 counts as 1), each copy from a new page, and ends
// the document, on any paged device (a printer set to one copy per pass, a QPdfWriter). Shows
// "Print Error" (or the given message, for an export) with the system's text through the view on
// any failure and returns false then; the hourglass is up meanwhile.
bool PrintReport(MainView& view, QPagedPaintDevice& device, int copies,
                 MessageId failure = MessageId::PrintError, const DeviceChecks& checks = {});

}  // namespace corvane
