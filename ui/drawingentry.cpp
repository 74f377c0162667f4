// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing module's entry, which the desktop program looks up once it has loaded the module.
#include "ui/drawing.h"

extern "C" __attribute__((visibility("default"))) corvane::ui::DrawingCommands* corvane_drawing_commands(
    int abi, const corvane::ui::DrawingContext* context) {
  if (abi != corvane::ui::kDrawingAbi || !context) return nullptr;
  return new corvane::ui::Drawing(*context);
}
