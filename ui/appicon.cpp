// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/appicon.h"

#include <QSize>
#include <QString>

namespace corvane::ui {

QIcon ApplicationIcon() {
  // The SVG is drawn only when a size is asked for; the drawn sizes, which are decoded at once,
  // serve only when the SVG icon plug-in is missing.
  QIcon icon(QStringLiteral(":/corvane/corvane.svg"));
  if (icon.isNull()) {
    icon = QIcon();
    for (int size : {16, 32, 48, 64, 128, 256})
      icon.addFile(QStringLiteral(":/corvane/corvane-%1.png").arg(size), QSize(size, size));
  }
  return icon;
}

}  // namespace corvane::ui
