// The printed report as a PDF document, for the export command and the headless program.
#pragma once

#include <QByteArray>
#include <string>

#include "engine/mainview.h"
#include "files/atomicfile.h"

namespace corvane {

// One copy of the report, laid out by PrintReport, on a page of the system's usual size (Letter
// where US measures are the custom, A4 elsewhere). Empty when it cannot be made; "Export Error"
// has been shown then. Needs a QGuiApplication (fonts).
QByteArray ReportPdf(MainView& view);

// Writes ReportPdf into the file atomically. A failure shows "Export Error" with the system's
// text and leaves any earlier file of that name as it was.
void ExportReportPdf(MainView& view, const std::string& path, FileWriter write = WriteFileAtomically);

}  // namespace corvane
