// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing commands linked into the program itself, in place of the module.
#include "ui/drawing.h"
#include "ui/maincommands.h"

namespace corvane::ui {

std::unique_ptr<DrawingCommands> MakeDrawingCommands(const DrawingContext& context, std::string&) {
  return std::make_unique<Drawing>(context);
}

Drawing& LinkedDrawing(MainCommands& commands) { return static_cast<Drawing&>(commands.drawing()); }

}  // namespace corvane::ui
