// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a whole file so that it either replaces the old one complete or leaves it untouched.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "form/mainview.h"
#include "messages/catalogue.h"

namespace corvane {

// Where a save to a path goes. A symbolic link is followed as the kernel lets the user follow one
// in a shared folder (sticky and writable by everyone: only the user's own links and those of the
// folder's owner); what it leads to must be a regular file, or none yet. A device or pipe named
// directly, or through the program's own descriptors (/dev/stdout), is written as it is.
struct SaveTarget {
  enum class Kind {
    File,    // a regular file, or none yet, at `path` (links followed)
    Device,  // a device or pipe named by the path itself
    Linked,  // a device or pipe one of the program's own descriptors is open on
  };
  std::string path;
  Kind kind = Kind::File;
  int error = 0;  // why nothing may be written there; see SaveFailureText
};
SaveTarget ResolveSaveTarget(const std::string& path);

// The text a save failure shows for an error of ResolveSaveTarget or the system's; empty for 0.
std::string SaveFailureText(int error);

// Writes the bytes to a new file beside the target, makes them durable and renames the file over
// the target; on any failure the new file is removed and an existing file of that name stays as it
// was. The target is ResolveSaveTarget's: a link's file is replaced and the link stays; a device
// or pipe is written directly (a pipe without a reader fails at once instead of waiting for one).
// The path is the system's bytes. Returns the system's text for a failure, empty on success.
std::string WriteFileAtomically(const std::string& path, std::string_view bytes);

// Any function with that contract; the window passes its own, the command-line program this one.
using FileWriter = std::string (*)(const std::string& path, std::string_view bytes);

// A command's save: the bytes are made and written under the hourglass, and any failure, of the
// window's controls or of the file, is shown as the given message with the system's text.
void SaveReportingFailure(MainView& view, const std::string& path, MessageId failure,
                          const std::function<std::string()>& bytes, FileWriter write = WriteFileAtomically);

}  // namespace corvane
