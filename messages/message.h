// SPDX-License-Identifier: GPL-3.0-or-later
// A message box as the program shows it: one icon, one title, one text, OK only.
#pragma once

#include <string>

namespace corvane {

enum class MessageIcon { Information, Exclamation };

struct Message {
  MessageIcon icon = MessageIcon::Information;
  std::string title;
  std::string text;  // line breaks are carriage returns ('\r')

  friend bool operator==(const Message&, const Message&) = default;
};

}  // namespace corvane

namespace corvane {

// Whatever can put a message box in front of the user (a window, the headless form).
class MessageSink {
 public:
  virtual ~MessageSink() = default;
  // Modal: returns once the user has dismissed the box.
  virtual void showMessage(const Message& message) = 0;
};

}  // namespace corvane
