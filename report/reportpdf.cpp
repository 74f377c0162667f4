// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/reportpdf.h"

#include <QBuffer>
#include <QLocale>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>


#include "engine/texts.h"
#include "files/atomicfile.h"
#include "messages/catalogue.h"
#include "report/report.h"

namespace corvane {

// Makes the report as a PDF in memory and saves it to a file. ReportPdf has PrintReport paint a
// single copy into a buffer, and ExportReportPdf writes the file only once those bytes are
// complete.
QPageLayout DefaultReportPageLayout() {
  const bool us = QLocale::system().measurementSystem() == QLocale::ImperialUSSystem;
  // Half an inch all round, about what a printer cannot reach anyway.
  const double m = kReportMarginPoints;
  return QPageLayout(QPageSize(us ? QPageSize::Letter : QPageSize::A4), QPageLayout::Portrait, QMarginsF(m, m, m, m),
                     QPageLayout::Point);
}

QByteArray ReportPdf(MainView& view, const QPageLayout& layout) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  bool ok = false;
  {
    QPdfWriter writer(&buffer);
    writer.setTitle(QStringLiteral("Water-Surface Profile Report"));
    writer.setCreator(QString::fromUtf8(kProgramCaption.data(), static_cast<qsizetype>(kProgramCaption.size())));
    // Set before PrintReport begins painting, because the first page takes its size and margins
    // from it.
    writer.setPageLayout(layout);
    ok = PrintReport(view, writer, 1, MessageId::ExportError);
  }  // the writer finishes the document into the buffer here
  // After a failure the buffer may hold part of a document, so it is dropped and an empty array
  // signals the failure.
  return ok ? bytes : QByteArray();
}

void ExportReportPdf(MainView& view, const std::string& path, const QPageLayout& layout, FileWriter write) {
  const QByteArray pdf = ReportPdf(view, layout);
  // PrintReport has already shown the message, so this returns without a second one and without
  // touching the file.
  if (pdf.isEmpty()) return;
  SaveReportingFailure(view, path, MessageId::ExportError,
                       [&pdf] { return std::string(pdf.constData(), static_cast<std::size_t>(pdf.size())); }, write);
}

}  // namespace corvane
