// SPDX-License-Identifier: GPL-3.0-or-later
// Shared by the report and plot tests: profiles on the in-memory form, PDF printers, and what
// poppler's tools read back from a PDF.
#pragma once

#include <QDate>
#include <QList>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <memory>

#include "form/commands.h"
#include "form/memoryform.h"
#include "report/report.h"
#include "tests/support/worked_example.h"

namespace corvane::testing {

// The worked example (trapezoid b 10, m 2, Q 500, n 0.013, S0 0.001, length 500, English),
// computed with the given control depth text.
inline std::unique_ptr<MemoryForm> WorkedExample(const char* control = "") {
  auto form = std::make_unique<MemoryForm>();
  testdata::TypeWorkedExample(*form, control);
  ComputeProfile(*form);
  return form;
}

// The printed report of the worked example with the control depth empty, line by line as
// pdftotext reads it.
inline QStringList WorkedReportLines() {
  QStringList lines = {
      "STEADY-STATE WATER-SURFACE PROFILE",
      "TRAPEZOIDAL CHANNEL",
      ReportDate(QDate::currentDate()),
      "English Units",
      "Length = 500 Normal Depth = 4.04 XSec Area = 73.10",
      "Discharge = 500 Critical Depth = 3.38 XSec Area = 56.75",
      "Width = 10 Control Depth = 3.38 Control is downstream",
      "Manning's n = 0.013 Invert Slope = 0.001 Side Slope = 2",
      "Distance Depth Energy Area Velocity Top F+M",
  };
  for (const std::string& row : testdata::kWorkedRowsControlEmpty) lines << QString::fromStdString(row);
  return lines;
}

inline std::unique_ptr<QPrinter> PdfPrinter(const QString& path) {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setOutputFileName(path);
  printer->setPageSize(QPageSize(QPageSize::A4));
  printer->setPageOrientation(QPageLayout::Portrait);
  return printer;
}

// Standard output of a tool; empty when it fails.
inline QString RunTool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

inline int PdfPageCount(const QString& pdf) {
  const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(RunTool("pdfinfo", {pdf}));
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// "Page size: w x h pts" of the first page.
inline QSizeF PdfPageSize(const QString& pdf) {
  const auto m = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)"))
                     .match(RunTool("pdfinfo", {pdf}));
  return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

// The text of each page (pdftotext -layout), lines with runs of blanks folded and empty lines left out.
inline QList<QStringList> PdfPageLines(const QString& pdf) {
  QList<QStringList> pages;
  const QString text = RunTool("pdftotext", {"-layout", pdf, "-"});
  QStringList rawPages = text.split(QChar('\f'));
  if (!rawPages.isEmpty() && rawPages.last().trimmed().isEmpty()) rawPages.removeLast();
  for (const QString& page : rawPages) {
    QStringList lines;
    for (const QString& line : page.split(QChar('\n')))
      if (!line.trimmed().isEmpty()) lines << line.simplified();
    pages << lines;
  }
  return pages;
}

struct PdfWord {
  double xMin, yMin, xMax, yMax;
  QString text;
};

// The words of the first page with their boxes in points (pdftotext -bbox).
inline QList<PdfWord> PdfWords(const QString& pdf) {
  QList<PdfWord> words;
  const QString html = RunTool("pdftotext", {"-bbox", "-f", "1", "-l", "1", pdf, "-"});
  static const QRegularExpression re(QStringLiteral(
      "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
  for (auto it = re.globalMatch(html); it.hasNext();) {
    const auto m = it.next();
    QString text = m.captured(5);
    text.replace("&apos;", "'").replace("&amp;", "&").replace("&quot;", "\"").replace("&lt;", "<").replace("&gt;", ">");
    words << PdfWord{m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                     m.captured(4).toDouble(), text};
  }
  return words;
}

// The words of the first page that come nearer than margin points to an edge of the paper.
inline QStringList WordsInMargin(const QString& pdf, double margin) {
  const QSizeF page = PdfPageSize(pdf);
  QStringList near;
  for (const PdfWord& w : PdfWords(pdf))
    if (w.xMin < margin || w.yMin < margin || w.xMax > page.width() - margin || w.yMax > page.height() - margin)
      near << w.text;
  return near;
}

// The words on the same line as the first word with this text, left to right.
inline QList<PdfWord> LineOf(const QList<PdfWord>& words, const QString& first) {
  QList<PdfWord> line;
  for (const PdfWord& w : words) {
    if (w.text != first) continue;
    for (const PdfWord& o : words)
      if (qAbs(o.yMin - w.yMin) < 1.0) line << o;
    std::sort(line.begin(), line.end(), [](const PdfWord& a, const PdfWord& b) { return a.xMin < b.xMin; });
    break;
  }
  return line;
}

}  // namespace corvane::testing
