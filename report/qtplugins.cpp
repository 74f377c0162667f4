// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/qtplugins.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QStringList>

#include <climits>
#include <cstdlib>
#include <optional>
#include <string>

#include <unistd.h>

namespace corvane {
namespace {

QString SystemPlugins() { return QDir(QLibraryInfo::path(QLibraryInfo::PluginsPath)).canonicalPath(); }

// The program's folder as Qt names it: the canonical folder of /proc/self/exe.
QString ProgramFolder() {
  char path[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path);
  if (n <= 0 || static_cast<std::size_t>(n) >= sizeof path) return {};
  const QString exe = QString::fromLocal8Bit(path, n);
  return QDir(exe.left(exe.lastIndexOf(QLatin1Char('/')))).canonicalPath();
}

}  // namespace

void UseSystemQtPlugins() {
  // Paths set before the application object are amended when it is made: what it would add of its
  // own (the program's folder) stays unless it was among the paths the setting replaced. So the
  // program's folder is made one of those for the moment of the setting, through the variable Qt
  // reads them from.
  const char* given = std::getenv("QT_PLUGIN_PATH");
  const std::optional<std::string> saved = given ? std::optional<std::string>(given) : std::nullopt;
  const QString folder = ProgramFolder();
  if (!folder.isEmpty()) ::setenv("QT_PLUGIN_PATH", QFile::encodeName(folder).constData(), 1);
  QCoreApplication::setLibraryPaths({SystemPlugins()});
  if (saved) ::setenv("QT_PLUGIN_PATH", saved->c_str(), 1);
  else ::unsetenv("QT_PLUGIN_PATH");
}

void KeepSystemQtPlugins() { QCoreApplication::setLibraryPaths({SystemPlugins()}); }

}  // namespace corvane
