// SPDX-License-Identifier: GPL-3.0-or-later
// The window's writer: the same contract as WriteFileAtomically, through Qt's QSaveFile.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace corvane {

// Writes the bytes through a QSaveFile so that an existing file of that name is replaced only once
// every byte is on disk. A device or pipe is written directly, as WriteFileAtomically does. Returns
// the system's text for a failure, empty on success.
std::string WriteFileWithQSaveFile(const QString& name, std::string_view bytes);

// The same for a path in the local 8-bit encoding, as the commands hand file names on; a path of
// bytes that encoding cannot hold goes to WriteFileAtomically.
std::string WriteFileWithQSaveFile(const std::string& path, std::string_view bytes);

}  // namespace corvane
