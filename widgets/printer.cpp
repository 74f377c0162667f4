// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/printer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>

namespace corvane::widgets {

void AdoptQueuePageSize(QPrinter& printer) {
  if (printer.outputFormat() != QPrinter::NativeFormat || printer.printerName().isEmpty()) return;
  if (auto* own = dynamic_cast<Printer*>(&printer)) {
    if (own->m_adoptedQueue == printer.printerName()) return;
    own->m_adoptedQueue = printer.printerName();
  }
  const QPrinterInfo info(printer);
  if (info.isNull()) return;
  const QPageSize size = info.defaultPageSize();
  if (size.isValid()) printer.setPageSize(size);
}

QPageLayout PrintedPageLayout(QPrinter& printer, const QPageLayout& fallback) {
  if (printer.outputFormat() != QPrinter::NativeFormat || !printer.isValid()) return fallback;
  AdoptQueuePageSize(printer);
  return printer.pageLayout();
}

QString PrinterStartFailureText(const QPrinter& printer) {
  if (printer.outputFormat() == QPrinter::PdfFormat) {
    // Without any print system Qt turns the printer into a PDF writer without a file.
    if (printer.outputFileName().isEmpty()) return QStringLiteral("No printer is installed.");
    const QString name = QDir::toNativeSeparators(printer.outputFileName());
    const bool existed = QFileInfo::exists(printer.outputFileName());
    QFile probe(printer.outputFileName());
    if (!probe.open(QIODevice::WriteOnly | QIODevice::Append))
      return QStringLiteral("%1: %2").arg(name, probe.errorString());
    probe.close();
    if (!existed) probe.remove();
    return QStringLiteral("%1 cannot be written.").arg(name);
  }
  if (printer.printerName().isEmpty()) return QStringLiteral("No printer is installed.");
  if (!printer.isValid())
    return QStringLiteral("The printer %1 is not available.").arg(printer.printerName());
  return QStringLiteral("The printer %1 cannot be started.").arg(printer.printerName());
}

}  // namespace corvane::widgets
