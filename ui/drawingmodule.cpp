// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop program's drawing commands, from the module that holds them.
#include <dlfcn.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "ui/drawingcommands.h"

namespace corvane::ui {
namespace {

// Loaded once and kept: Qt's libraries are not made to be unloaded.
DrawingEntry LoadEntry(std::string& failure) {
  // The outcome is kept for the whole process, failure included: a later call gives the same entry
  // or the same reason without searching again.
  static DrawingEntry entry = nullptr;
  static std::string error;
  static bool tried = false;
  if (!tried) {
    tried = true;
    const QDir folder(QCoreApplication::applicationDirPath());
    for (const QString& candidate :
         {folder.filePath(QString::fromLatin1(kDrawingModuleName)),
          folder.filePath(QStringLiteral("../lib/corvane/modules/") + QString::fromLatin1(kDrawingModuleName))}) {
      const QByteArray path = QFile::encodeName(candidate);
      // A missing file moves the search on to the next folder, but a file that is present and
      // fails ends it, so its own error is the one reported.
      if (access(path.constData(), F_OK) != 0) continue;
      // RTLD_NOW resolves the module's functions at once, so a missing one fails here with a
      // message and not in the middle of a command.
      void* handle = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
      if (!handle) {
        error = dlerror();
        break;
      }
      entry = reinterpret_cast<DrawingEntry>(dlsym(handle, kDrawingEntryName));
      if (!entry) error = path.toStdString() + " has no " + kDrawingEntryName;
      break;
    }
    if (!entry && error.empty()) error = std::string("the drawing module ") + kDrawingModuleName + " is not installed";
  }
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
