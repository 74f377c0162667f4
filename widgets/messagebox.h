// SPDX-License-Identifier: GPL-3.0-or-later
// The one way every message box of the window is shown: icon, title, text, OK only.
#pragma once

#include <functional>

#include <QString>

#include "messages/message.h"

class QWidget;

namespace corvane::widgets {

// Shows the message modally and returns once it has been dismissed.
using MessagePresenter = std::function<void(QWidget* parent, const Message& message)>;

void ShowMessageBox(QWidget* parent, const Message& message);

// Replaces how messages are shown (tests record them instead of blocking); an empty presenter
// restores the modal box. Returns the presenter that was in place.
MessagePresenter SetMessagePresenter(MessagePresenter presenter);

// The message text with its carriage-return line breaks as Qt line breaks.
QString MessageBoxText(const Message& message);

}  // namespace corvane::widgets
