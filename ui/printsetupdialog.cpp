// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/printsetupdialog.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QIcon>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

#include "widgets/platform.h"
#include "widgets/printer.h"
#include "widgets/twips.h"

namespace corvane::ui {

// Lets the user pick printer, paper and orientation for a QPrinter that the caller owns and must
// keep alive. The constructor shows the present settings, fillPapers() refills the paper list
// whenever another printer is picked, and accept() writes the choices back. m_papers and the paper
// box share their indexes, so the two must be changed together. Widgets made without a parent are
// taken over by the layouts.
PrintSetupDialog::PrintSetupDialog(QPrinter& printer, QWidget* parent)
    : QDialog(parent),
      m_printer(printer),
      m_printerBox(new QComboBox),
      m_paperBox(new QComboBox),
      m_noPrinter(new QLabel(QStringLiteral("No printer is installed."))),
      m_portrait(new QRadioButton(QStringLiteral("&Portrait"))),
      m_landscape(new QRadioButton(QStringLiteral("&Landscape"))) {
  setObjectName(QStringLiteral("frmPrintSetup"));
  setWindowTitle(QStringLiteral("Print Setup"));
  setFont(widgets::SansSerifFont(true));
  m_printerBox->setObjectName(QStringLiteral("cboPrinter"));
  m_paperBox->setObjectName(QStringLiteral("cboPaper"));
  m_portrait->setObjectName(QStringLiteral("optPortrait"));
  m_landscape->setObjectName(QStringLiteral("optLandscape"));
  m_noPrinter->setObjectName(QStringLiteral("lblNoPrinter"));

  // The queue the printer goes to: its page size is the queue's until the user picks another.
  widgets::AdoptQueuePageSize(m_printer);
  const QStringList names = QPrinterInfo::availablePrinterNames();
  for (const QString& name : names) m_printerBox->addItem(name, name);
  const bool native = m_printer.outputFormat() == QPrinter::NativeFormat;
  // A printer that writes to a file has no current queue, so -1 leads to the system's default. If
  // that is not listed either, findData() also gives -1 and the maximum turns it into the first
  // entry.
  const int current = native ? m_printerBox->findData(m_printer.printerName()) : -1;
  const int fallback = m_printerBox->findData(QPrinterInfo::defaultPrinterName());
  m_printerBox->setCurrentIndex(current >= 0 ? current : std::max(fallback, 0));
  m_noPrinter->setVisible(names.isEmpty());
  m_printerBox->setVisible(!names.isEmpty());

  auto* printerGroup = new QGroupBox(QStringLiteral("Printer"));
  printerGroup->setObjectName(QStringLiteral("fraPrinter"));
  auto* printerLayout = new QVBoxLayout(printerGroup);
  printerLayout->addWidget(m_printerBox);
  printerLayout->addWidget(m_noPrinter);

  auto* paperGroup = new QGroupBox(QStringLiteral("Paper"));
  paperGroup->setObjectName(QStringLiteral("fraPaper"));
  auto* paperLayout = new QGridLayout(paperGroup);
  auto* sizeLabel = new QLabel(QStringLiteral("&Size:"));
  // The label's mnemonic, Alt+S, moves the focus to the paper box.
  sizeLabel->setBuddy(m_paperBox);
  paperLayout->addWidget(sizeLabel, 0, 0);
  paperLayout->addWidget(m_paperBox, 0, 1);
  paperLayout->setColumnStretch(1, 1);

  auto* orientationGroup = new QGroupBox(QStringLiteral("Orientation"));
  orientationGroup->setObjectName(QStringLiteral("fraOrientation"));
  auto* orientationLayout = new QHBoxLayout(orientationGroup);
  orientationLayout->addWidget(m_portrait);
  orientationLayout->addWidget(m_landscape);
  orientationLayout->addStretch();
  (m_printer.pageLayout().orientation() == QPageLayout::Landscape ? m_landscape : m_portrait)->setChecked(true);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("cmdOk"));
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&OK"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdCancel"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Cancel"));
  // Plain buttons, like every other dialog of the program's.
  for (QAbstractButton* button : buttons->buttons()) button->setIcon(QIcon());
  // accept() is virtual, so OK runs the override of this class, which applies the choices before
  // closing.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(printerGroup);
  layout->addWidget(paperGroup);
  layout->addWidget(orientationGroup);
  layout->addWidget(buttons);

  // Called once by hand and only then connected, so the selection made above does not trigger it
  // early. This first call must find m_papers empty to start from the printer's own page size.
  fillPapers();
  connect(m_printerBox, &QComboBox::currentIndexChanged, this, &PrintSetupDialog::fillPapers);

  // The designed size is a lower limit; larger fonts or longer printer names can widen the form to
  // its size hint.
  resize(widgets::TwipsSize(5655, 3600).expandedTo(sizeHint()));
  widgets::MakeDialog3D(this);
  widgets::CenterForm(this);
  widgets::TrimSystemMenu(this);
}

void PrintSetupDialog::fillPapers() {
  // The choice is read from the old list before that is replaced below. An index outside the list,
  // such as -1, gives a default page size instead of failing.
  const QString chosen = m_papers.isEmpty() ? m_printer.pageLayout().pageSize().key()
                                            : m_papers.value(m_paperBox->currentIndex()).key();
  const QPrinterInfo info = QPrinterInfo::printerInfo(m_printerBox->currentData().toString());
  m_papers = info.isNull() ? QList<QPageSize>() : info.supportedPageSizes();
  if (m_papers.isEmpty()) {
    // No print queue to ask: the usual sizes.
    for (auto id : {QPageSize::A4, QPageSize::Letter, QPageSize::Legal, QPageSize::A5, QPageSize::A3})
      m_papers << QPageSize(id);
  }
  m_paperBox->clear();
  // An index of -1 means that the new printer lacks the chosen paper.
  int index = -1, queueDefault = 0;
  for (const QPageSize& size : m_papers) {
    // The count before adding is the index this entry will get: a match on the third paper gives
    // 2.
    if (size.key() == chosen) index = m_paperBox->count();
    if (!info.isNull() && size.isEquivalentTo(info.defaultPageSize())) queueDefault = m_paperBox->count();
    m_paperBox->addItem(size.name());
  }
  // The earlier choice wins, then the queue's default paper, then the first entry.
  m_paperBox->setCurrentIndex(index >= 0 ? index : queueDefault);
}

// Without an installed printer the name is empty. The queue is then left alone, but paper and
// orientation are still applied.
void PrintSetupDialog::accept() {
  const QString name = m_printerBox->currentData().toString();
  // Choosing the queue already in use skips the switch, so its settings are not reset. Output to a
  // file always switches to the named queue.
  if (!name.isEmpty() && (m_printer.outputFormat() != QPrinter::NativeFormat || name != m_printer.printerName())) {
    m_printer.setPrinterName(name);
    widgets::AdoptQueuePageSize(m_printer);  // the queue's defaults first; the choice below wins
  }
  const QPageSize paper = m_papers.value(m_paperBox->currentIndex());
  // An invalid size, which value() gives when nothing is selected, leaves the printer's paper
  // unchanged.
  if (paper.isValid()) m_printer.setPageSize(paper);
  m_printer.setPageOrientation(m_landscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait);
  QDialog::accept();
}

}  // namespace corvane::ui
