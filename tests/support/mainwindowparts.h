// SPDX-License-Identifier: GPL-3.0-or-later
// Parts of the main window, found by name as a user's tools find them.
#pragma once

#include <QAction>
#include <QLabel>
#include <QWidget>

namespace corvane::testing {

// The Channels menu's shape item by its place there (1 to 4).
inline QAction* ChannelTypeItem(const QWidget& window, int index) {
  for (QAction* item : window.findChildren<QAction*>(QStringLiteral("mnuChannelType")))
    if (item->property("index").toInt() == index) return item;
  return nullptr;
}

// Whether the channel's title is on show (it blinks while the channel has no name).
inline bool TitleShown(const QWidget& window) {
  return !window.findChild<QLabel*>(QStringLiteral("lblChanTitle"))->isHidden();
}

}  // namespace corvane::testing
