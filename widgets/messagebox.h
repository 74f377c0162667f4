// SPDX-License-Identifier: GPL-3.0-or-later
// The one way every message box of the window is shown: icon, title, text, OK only.
#pragma once

#include <functional>

#include <QString>

#include "messages/message.h"

class QWidget;

namespace corvane::widgets {

// Shows a message in place of the modal box (a test records it instead of blocking).
using MessagePresenter = std::function<void(QWidget* parent, const Message& message)>;

// Shows the message through the presenter of the parent or its nearest ancestor that has one,
// else modally; returns once it has been dismissed.
void ShowMessageBox(QWidget* parent, const Message& message);

// How the messages of this window and the windows it owns are shown; an empty presenter
// restores the modal box.
void SetMessagePresenter(QWidget& window, MessagePresenter presenter);

// The message text with its carriage-return line breaks as Qt line breaks.
QString MessageBoxText(const Message& message);

}  // namespace corvane::widgets
