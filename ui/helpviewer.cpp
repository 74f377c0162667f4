// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/helpviewer.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "engine/texts.h"
#include "widgets/analysiswindow.h"
#include "widgets/platform.h"
#include "widgets/text.h"
#include "widgets/twips.h"

namespace corvane::ui {

// Finds the help document and shows it in a window of its own with Back and Home buttons.
// FindHelpFile prefers the copy in the given folder, then the installed one: for /usr/bin that is
// /usr/share/corvane/corvane.html. If neither exists it still returns the first path, so a result
// does not prove that the file is there. The viewer's browser keeps the page history, which drives
// both buttons, and showContents can be called again on an open viewer.
QString FindHelpFile(const QString& dir) {
  const QString beside = QDir(dir).filePath(QStringLiteral("corvane.html"));
  const QString installed = QDir::cleanPath(dir + QStringLiteral("/../share/corvane/corvane.html"));
  return QFileInfo::exists(beside) || !QFileInfo::exists(installed) ? beside : installed;
}

HelpViewer::HelpViewer(QWidget* parent) : QWidget(parent, Qt::Window), m_browser(new QTextBrowser(this)) {
  setObjectName(QStringLiteral("helpViewer"));
  setWindowTitle(widgets::ToQString(kProgramCaption) + QStringLiteral(" Help"));
  m_browser->setObjectName(QStringLiteral("helpBrowser"));
  m_browser->setOpenExternalLinks(false);
  // Black on white like the document's own colours, also on a dark desktop.
  setPalette(widgets::ClassicPalette());
  // Back to the page shown before, and Home to the contents, as in any help viewer.
  m_back = new QPushButton(QStringLiteral("&Back"), this);
  m_back->setObjectName(QStringLiteral("cmdBack"));
  m_back->setShortcut(QKeySequence(QKeySequence::Back));
  m_back->setToolTip(QStringLiteral("Back to the page shown before (Alt+Left)"));
  m_back->setEnabled(false);
  m_home = new QPushButton(QStringLiteral("H&ome"), this);
  m_home->setObjectName(QStringLiteral("cmdHome"));
  m_home->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Home));
  m_home->setToolTip(QStringLiteral("The contents (Alt+Home)"));
  for (QPushButton* button : {m_back, m_home}) {
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::TabFocus);
  }
  connect(m_back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
  connect(m_home, &QPushButton::clicked, m_browser, &QTextBrowser::home);
  connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QWidget::setEnabled);
  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(4, 4, 4, 4);
  buttons->addWidget(m_back);
  buttons->addWidget(m_home);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addLayout(buttons);
  layout->addWidget(m_browser);
  resize(widgets::TwipsSize(9600, 8640));
}

void HelpViewer::showContents(const QString& path) {
  const QUrl url = QUrl::fromLocalFile(path);
  if (m_browser->source() != url) {
    m_browser->setSource(url);
  } else {
    m_browser->scrollToAnchor(QStringLiteral("contents"));
  }
  if (!m_placed) {
    // Beside the main window, or cascaded over it, and never larger than the screen's free area.
    widgets::PlaceBeside(this, parentWidget());
    m_placed = true;
  }
  show();
  raise();
  activateWindow();
}

}  // namespace corvane::ui
