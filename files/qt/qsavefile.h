// SPDX-License-Identifier: GPL-3.0-or-later
// The window's writer: the program's one writer (WriteFileAtomically) for the names Qt hands on.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace corvane {

// WriteFileAtomically for a name from a file dialog, in the local 8-bit encoding. Not QSaveFile:
// it looks the name up again when it opens, so a link put there after the program's own look would
// be followed unchecked.
std::string WriteFileWithQSaveFile(const QString& name, std::string_view bytes);

// The same for a path that is already the system's bytes.
std::string WriteFileWithQSaveFile(const std::string& path, std::string_view bytes);

}  // namespace corvane
