// Writing a whole file so that it either replaces the old one complete or leaves it untouched.
#pragma once

#include <QString>

#include <functional>
#include <string>
#include <string_view>

#include "engine/mainview.h"
#include "messages/catalogue.h"

namespace corvane {

// Writes the bytes to a temporary file beside the target and renames it over the target once
// every byte is on disk; on any failure the temporary file is removed and an existing file of
// that name stays as it was. A device or pipe is written directly. Returns the system's text for
// a failure, empty on success.
std::string WriteFileAtomically(const QString& name, std::string_view bytes);

// The same for a path in the local 8-bit encoding, as the commands hand file names on.
std::string WriteFileAtomically(const std::string& path, std::string_view bytes);

// A command's save: the bytes are made and written under the hourglass, and any failure, of the
// window's controls or of the file, is shown as the given message with the system's text.
void SaveReportingFailure(MainView& view, const std::string& path, MessageId failure,
                          const std::function<std::string()>& bytes);

}  // namespace corvane
