// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/qt/qsavefile.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

#include "files/atomicfile.h"

namespace corvane {
namespace {

// The system's description of the failure of the last operation on the file.
std::string SystemText(const QFileDevice& file, int savedErrno) {
  if (file.error() == QFileDevice::NoError && savedErrno != 0) return std::strerror(savedErrno);
  return file.errorString().toStdString();
}

// Writes every byte; a short write (a filling disk) is retried so that the failure, when it
// comes, carries its own error.
std::string WriteAll(QFileDevice& file, std::string_view bytes) {
  const char* p = bytes.data();
  qint64 left = static_cast<qint64>(bytes.size());
  while (left > 0) {
    errno = 0;
    const qint64 n = file.write(p, left);
    if (n <= 0) return SystemText(file, errno ? errno : EIO);
    p += n;
    left -= n;
  }
  return {};
}

}  // namespace

std::string WriteFileWithQSaveFile(const QString& givenName, std::string_view bytes) {
  // QSaveFile would follow any link itself, wherever it lies and whatever it leads to.
  const std::string given = QFile::encodeName(givenName).toStdString();
  const SaveTarget target = ResolveSaveTarget(given);
  if (target.error) return SaveFailureText(target.error);
  // A device or pipe: a temporary file renamed over it would replace the node itself, and a
  // QFile would wait for a pipe's reader.
  if (target.kind != SaveTarget::Kind::File) return WriteFileAtomically(given, bytes);
  const QString name = QFile::decodeName(QByteArray::fromStdString(target.path));
  if (QFile::encodeName(name).toStdString() != target.path) return WriteFileAtomically(given, bytes);
  QSaveFile file(name);
  errno = 0;
  // Unbuffered: QSaveFile::commit() overlooks a failure of the final flush of its own buffer and
  // would put an empty file in place of the old one; every write has to report its failure.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return SystemText(file, errno);
  std::string error = WriteAll(file, bytes);
  if (error.empty()) {
    errno = 0;
    if (!file.flush()) error = SystemText(file, errno);
  }
  if (!error.empty()) {
    file.cancelWriting();
    return error;
  }
  errno = 0;
  if (!file.commit()) return SystemText(file, errno);
  return {};
}

std::string WriteFileWithQSaveFile(const std::string& path, std::string_view bytes) {
  const QString name = QFile::decodeName(QByteArray::fromStdString(path));
  // A name that is not in the local encoding (bytes that are not UTF-8) would come out of QString
  // as another name; the system's own calls take it as it is, with the same promises.
  if (QFile::encodeName(name).toStdString() != path) return WriteFileAtomically(path, bytes);
  return WriteFileWithQSaveFile(name, bytes);
}

}  // namespace corvane
