// SPDX-License-Identifier: GPL-3.0-or-later
// A stranger's Qt platform plug-in, named as Qt's own offscreen one: it leaves a mark as soon as
// it is loaded.
#include <QObject>
#include <QtPlugin>

#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

__attribute__((constructor)) static void Mark() {
  const char* path = std::getenv("CORVANE_PLANTED_MARK");
  if (path) close(open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
}

class PlantedPlatform : public QObject {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface.5.3" FILE
                        "planted_qt_plugin.json")
};

#include "planted_qt_plugin.moc"
