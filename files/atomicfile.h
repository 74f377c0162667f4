// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a whole file so that it either replaces the old one complete or leaves it untouched.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/mainview.h"
#include "messages/catalogue.h"

namespace corvane {

// Writes the bytes to a new file beside the target, makes them durable and renames the file over
// the target; on any failure the new file is removed and an existing file of that name stays as it
// was. A symbolic link is followed, so the file it names is replaced and the link stays. A device or
// pipe is written directly (a pipe without a reader fails at once instead of waiting for one). The
// path is the system's bytes. Returns the system's text for a failure, empty on success.
std::string WriteFileAtomically(const std::string& path, std::string_view bytes);

// Any function with that contract; the window passes its own, the command-line program this one.
using FileWriter = std::string (*)(const std::string& path, std::string_view bytes);

// A command's save: the bytes are made and written under the hourglass, and any failure, of the
// window's controls or of the file, is shown as the given message with the system's text.
void SaveReportingFailure(MainView& view, const std::string& path, MessageId failure,
                          const std::function<std::string()>& bytes, FileWriter write = WriteFileAtomically);

}  // namespace corvane
