// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's texts are UTF-8 string views; Qt's are QStrings.
#pragma once

#include <string_view>

#include <QString>

namespace corvane::widgets {

inline QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace corvane::widgets
