// SPDX-License-Identifier: GPL-3.0-or-later
// Parts of the program's windows, found by name as a user's tools find them.
#pragma once

#include <QAction>
#include <QLabel>
#include <QString>
#include <QTimer>
#include <QWidget>

#include "widgets/panel3d.h"

namespace corvane::testing {

// The window's own part of that name, not one of the windows it owns.
template <class T>
T* PartOf(const QWidget& window, const QString& name) {
  for (T* part : window.findChildren<T*>(name))
    if (part->window() == &window) return part;
  return nullptr;
}

// What the window's status line says: the main window's and the long section's panel, or the
// line of the other windows.
inline QString StatusText(const QWidget& window) {
  if (auto* panel = PartOf<widgets::Panel3D>(window, QStringLiteral("pnlStatusBar"))) return panel->caption();
  return PartOf<QLabel>(window, QStringLiteral("lblStatus"))->text();
}

// The Channels menu's shape item by its place there (1 to 4).
inline QAction* ChannelTypeItem(const QWidget& window, int index) {
  for (QAction* item : window.findChildren<QAction*>(QStringLiteral("mnuChannelType")))
    if (item->property("index").toInt() == index) return item;
  return nullptr;
}

// Whether the channel's title is on show (it blinks while the channel has no name).
inline bool TitleShown(const QWidget& window) {
  return !PartOf<QLabel>(window, QStringLiteral("lblChanTitle"))->isHidden();
}

// Whether the channel's title blinks, asking for a channel type.
inline bool TitleBlinking(const QWidget& window) {
  return window.findChild<QTimer*>(QStringLiteral("tmrChoose"))->isActive();
}

}  // namespace corvane::testing
