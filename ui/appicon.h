// SPDX-License-Identifier: GPL-3.0-or-later
// The application's icon, for every window it opens.
#pragma once

#include <QIcon>

namespace corvane::ui {

// Sharp at every size: the drawn sizes from their PNGs, any other from the SVG.
QIcon ApplicationIcon();

}  // namespace corvane::ui
