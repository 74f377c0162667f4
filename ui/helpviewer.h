// SPDX-License-Identifier: GPL-3.0-or-later
// The help viewer: shows the program's help document, opened at its contents.
#pragma once

#include <QString>
#include <QWidget>

class QPushButton;
class QTextBrowser;

namespace corvane::ui {

// The help file of the program in dir: beside it (the build tree), else where the installed tree
// keeps it (dir/../share/corvane). The first of them when neither exists.
QString FindHelpFile(const QString& dir);

class HelpViewer : public QWidget {
  Q_OBJECT

 public:
  explicit HelpViewer(QWidget* parent = nullptr);

  // Shows the document at its contents and brings the viewer to the front.
  void showContents(const QString& path);

 private:
  QTextBrowser* m_browser;
  QPushButton* m_back = nullptr;
  bool m_placed = false;
  QPushButton* m_home = nullptr;
};

}  // namespace corvane::ui
