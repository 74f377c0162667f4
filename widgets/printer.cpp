// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/printer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinterInfo>

#include "messages/catalogue.h"

namespace corvane::widgets {
namespace {

// Takes a document from the print dialog to the printer and turns a failure into a message.
// ShowPrintDialog yields the number of copies, which the caller hands to PrintPages; that adopts
// the queue's page size, starts the painter and paints one pass per copy. PrintedPageLayout adopts
// the size by the same route, so its layout matches a later printout. The event filter hides the
// dialog's page-range group at each show.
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

void AdoptQueuePageSize(QPrinter& printer) {
  if (printer.outputFormat() != QPrinter::NativeFormat || printer.printerName().isEmpty()) return;
  if (auto* own = dynamic_cast<Printer*>(&printer)) {
    // Just the last queue is remembered: a repeated call for it leaves a page size chosen since
    // alone, while going from A to B and back to A adopts A's default again.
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
    // Append keeps the content of an existing file; WriteOnly alone would empty it during this
    // test.
    if (!probe.open(QIODevice::WriteOnly | QIODevice::Append))
      return QStringLiteral("%1: %2").arg(name, probe.errorString());
    probe.close();
    // Opening creates a missing file, so the probe removes what it made itself.
    if (!existed) probe.remove();
    return QStringLiteral("%1 cannot be written.").arg(name);
  }
  if (printer.printerName().isEmpty()) return QStringLiteral("No printer is installed.");
  if (!printer.isValid())
    return QStringLiteral("The printer %1 is not available.").arg(printer.printerName());
  return QStringLiteral("The printer %1 cannot be started.").arg(printer.printerName());
}

}  // namespace corvane::widgets

namespace corvane::widgets {

void PreparePrintDialog(QPrintDialog& dialog) {
  dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
  dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
  dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
  // Qt greys the page range out but shows its group again each time the dialog is shown, with a
  // page-set choice besides: hidden once the dialog is up.
  dialog.installEventFilter(new RangeHider(&dialog));
}

std::optional<int> ShowPrintDialog(QPrinter& printer, QWidget* parent) {
  QPrintDialog dialog(&printer, parent);
  PreparePrintDialog(dialog);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return printer.copyCount();
}

std::optional<Message> PrintPages(QPrinter& printer, const QString& docName, int copies,
                                  const std::function<void(QPainter&)>& page) {
  AdoptQueuePageSize(printer);
  // The loop below makes the copies. With a count of 3 left here as well, three passes could come
  // out as nine.
  printer.setCopyCount(1);
  printer.setDocName(docName);
  QPainter painter;
  if (!painter.begin(&printer))
    return WithSystemText(MessageId::PrintError, PrinterStartFailureText(printer).toStdString());
  // A count of zero or less still gives one pass. The page break comes before each pass but the
  // first, so 3 copies take two breaks and no blank page follows.
  for (int copy = 1; copy <= std::max(copies, 1); ++copy) {
    if (copy > 1 && !printer.newPage()) break;
    page(painter);
  }
  // Ending the painter closes the print job, so the state is read after it.
  painter.end();
  if (printer.printerState() == QPrinter::Error)
    return WithSystemText(MessageId::PrintError, "The printer reported an error.");
  return std::nullopt;
}

}  // namespace corvane::widgets
