// SPDX-License-Identifier: GPL-3.0-or-later
// How a window of the plot is shown modally. The program waits in exec(); tests put a runner in
// its place that shows the window and returns, so nothing blocks.
#pragma once

#include <QDialog>
#include <functional>

namespace corvane::widgets {

using ModalRunner = std::function<void(QDialog&)>;

inline void RunModal(QDialog& dialog) { dialog.exec(); }

}  // namespace corvane::widgets
