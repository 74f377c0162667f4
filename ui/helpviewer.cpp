#include "ui/helpviewer.h"

#include <QDir>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "widgets/platform.h"
#include "widgets/twips.h"

namespace corvane::ui {

QString FindHelpFile(const QString& dir) {
  const QString beside = QDir(dir).filePath(QStringLiteral("corvane.html"));
  const QString installed = QDir::cleanPath(dir + QStringLiteral("/../share/corvane/corvane.html"));
  return QFileInfo::exists(beside) || !QFileInfo::exists(installed) ? beside : installed;
}

HelpViewer::HelpViewer(QWidget* parent) : QWidget(parent, Qt::Window), m_browser(new QTextBrowser(this)) {
  setObjectName(QStringLiteral("helpViewer"));
  setWindowTitle(QStringLiteral("Corvane 1.0a Help"));
  m_browser->setObjectName(QStringLiteral("helpBrowser"));
  m_browser->setOpenExternalLinks(false);
  // Black on white like the document's own colours, also on a dark desktop.
  setPalette(widgets::ClassicPalette());
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_browser);
  resize(widgets::TwipsSize(9600, 8640));
  widgets::CenterForm(this);
}

void HelpViewer::showContents(const QString& path) {
  const QUrl url = QUrl::fromLocalFile(path);
  if (m_browser->source() != url) {
    m_browser->setSource(url);
  } else {
    m_browser->scrollToAnchor(QStringLiteral("contents"));
  }
  show();
  raise();
  activateWindow();
}

}  // namespace corvane::ui
