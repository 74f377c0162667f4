// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/qt/qsavefile.h"

#include <QFile>

#include "files/atomicfile.h"

namespace corvane {

std::string WriteFileWithQSaveFile(const QString& name, std::string_view bytes) {
  return WriteFileAtomically(QFile::encodeName(name).toStdString(), bytes);
}

std::string WriteFileWithQSaveFile(const std::string& path, std::string_view bytes) {
  return WriteFileAtomically(path, bytes);
}

}  // namespace corvane
