// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a whole file so that it either replaces the old one complete or leaves it untouched.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "form/mainview.h"
#include "messages/catalogue.h"

namespace corvane {

// The text a save failure shows for an error of the program's own or the system's; empty for 0.
std::string SaveFailureText(int error);

// The program's one writer, of the window and of corvane-cli alike. Writes the bytes to a new file
// beside the target, in the same folder (held open as a descriptor from the first look on), makes
// them durable and renames the file over the target; on any failure the new file is removed and an
// existing file of that name stays as it was. Every link on the way is followed as the kernel lets
// the user follow one in a shared folder (sticky and writable by everyone: only the user's own links
// and those of the folder's owner); a link's file is replaced and the link stays, and what a link
// leads to must be a regular file, or none yet. A device or pipe named directly (not another
// user's pipe in a shared folder), or through the program's own descriptors (/dev/stdout), is
// written as it is; a pipe without a reader fails at once instead of waiting for one. The path is
// the system's bytes. Returns the system's text for a failure, empty on success.
std::string WriteFileAtomically(const std::string& path, std::string_view bytes);

// Any function with that contract; the window passes its own, the command-line program this one.
using FileWriter = std::string (*)(const std::string& path, std::string_view bytes);

// A command's save: the bytes are made and written under the hourglass, and any failure, of the
// window's controls or of the file, is shown as the given message with the system's text.
void SaveReportingFailure(MainView& view, const std::string& path, MessageId failure,
                          const std::function<std::string()>& bytes, FileWriter write = WriteFileAtomically);

}  // namespace corvane
