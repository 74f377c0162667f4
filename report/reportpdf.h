// SPDX-License-Identifier: GPL-3.0-or-later
// The printed report as a PDF document, for the export command and the headless program.
#pragma once

#include <QByteArray>
#include <QPageLayout>
#include <string>

#include "form/mainview.h"
#include "files/atomicfile.h"

namespace corvane {

// The margin every printout keeps from the paper's edge: the report's PDF page, and the analysis
// windows' printouts (which count the printer's own margins towards it).
inline constexpr double kReportMarginPoints = 36;

// The page of a report that follows no printer: the system's usual size (Letter where US measures
// are the custom, A4 elsewhere), portrait, half an inch all round.
QPageLayout DefaultReportPageLayout();

// One copy of the report, laid out by PrintReport, on the given page: the printer's, for a PDF
// that matches the printout line for line and point for point. Empty when it cannot be made;
// "Export Error" has been shown then. Needs a QGuiApplication (fonts).
QByteArray ReportPdf(MainView& view, const QPageLayout& layout = DefaultReportPageLayout());

// Writes ReportPdf into the file atomically. A failure shows "Export Error" with the system's
// text and leaves any earlier file of that name as it was.
void ExportReportPdf(MainView& view, const std::string& path, const QPageLayout& layout = DefaultReportPageLayout(),
                     FileWriter write = WriteFileAtomically);

}  // namespace corvane
