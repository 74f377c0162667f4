// SPDX-License-Identifier: GPL-3.0-or-later
// The application's icon, for every window it opens.
#pragma once

#include <QIcon>

namespace corvane::ui {

// The SVG, sharp at every size.
QIcon ApplicationIcon();

}  // namespace corvane::ui
