// SPDX-License-Identifier: GPL-3.0-or-later
// Profile files (.flo): the writer and the reader of a profile the main window shows.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "form/mainview.h"
#include "files/atomicfile.h"
#include "messages/catalogue.h"

namespace corvane {

// The exact bytes SaveProfile writes for what the view shows now.
std::string FormatProfile(MainView& view);

// Writes the profile the view shows into the file, replacing it only once the whole file has
// been written. A failure shows "Save Error" with the system's text and leaves any earlier file
// of that name as it was. The window passes its own writer.
void SaveProfile(MainView& view, const std::string& path, FileWriter write = WriteFileAtomically);

// Why a title (UTF-8) would not come back from a profile file as it was saved, if it would not.
// Leading blanks are not a fault: the title comes back without them.
enum class TitleFault {
  None,
  NotWindows1252,  // a character without a Windows-1252 code, a NUL, or bytes that are not UTF-8
  LineBreak,       // a carriage return or a line feed
  TooLong,         // longer than any line of a profile file may be (1 MiB in Windows-1252)
};
TitleFault ProfileTitleFault(std::string_view utf8Title);
// The message that refuses such a title where it is typed (the custom name's OK); none for a good one.
std::optional<MessageId> TitleRefusal(std::string_view utf8Title);

// Reads the file into the view. An unknown first line shows "File Open Error", any other failure
// the format message; both leave the grid, the result labels and the inputs empty. When the file
// could not be opened or read, systemReason (if given) gets the system's text for why.
void OpenProfile(MainView& view, const std::string& path, std::string* systemReason = nullptr);

// The same reader over bytes already in memory, as if they were the file's contents.
void OpenProfileBytes(MainView& view, std::string_view bytes);

// No file the program writes is larger: a title of at most 1 MiB and some kB of numbers. A reader
// that holds the whole file first (the web page) refuses a larger one having read only its head
// (its first bytes): as the reader would, by its first line, unknown or not followed by a profile.
inline constexpr std::size_t kLargestProfileFile = (std::size_t{1} << 20) + (std::size_t{1} << 16);
void RefuseProfileFile(MainView& view, std::string_view head);

}  // namespace corvane
