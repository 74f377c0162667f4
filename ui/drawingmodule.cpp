// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop program's drawing commands, from the module that holds them.
#include <vector>

#include "files/checkedmodule.h"
#include "ui/drawingcommands.h"

namespace corvane::ui {

// The module this build made, as built and as installed stripped (recorded at build time).
extern const std::vector<ModulePrint> kDrawingModulePrints;

namespace {

// Loaded once and kept: Qt's libraries are not made to be unloaded.
DrawingEntry LoadEntry(std::string& failure) {
  static std::string error;
  static const auto entry = reinterpret_cast<DrawingEntry>(
      LoadCheckedModule(kDrawingModuleName, kDrawingModulePrints, kDrawingEntryName, error));
  failure = error;
  return entry;
}

}  // namespace

std::unique_ptr<DrawingCommands> MakeDrawingCommands(const DrawingContext& context, std::string& failure) {
  const DrawingEntry entry = LoadEntry(failure);
  if (!entry) return nullptr;
  // The entry hands over a new object, or null when its ABI number differs from kDrawingAbi.
  std::unique_ptr<DrawingCommands> commands(entry(kDrawingAbi, &context));
  if (!commands) failure = std::string(kDrawingModuleName) + " is of another version";
  return commands;
}

}  // namespace corvane::ui
