// SPDX-License-Identifier: GPL-3.0-or-later
// Loads the window's drawing module as the desktop program does on its first Print, from beside
// this program, and says what became of it: "loaded", or "refused" and the reason.
#include <cstdio>
#include <string>

#include "ui/drawingcommands.h"

int main() {
  std::string failure;
  const auto commands = corvane::ui::MakeDrawingCommands({nullptr, nullptr, {}}, failure);
  std::printf("%s\n", commands ? "loaded" : ("refused " + failure).c_str());
  return commands ? 0 : 1;
}
