// SPDX-License-Identifier: GPL-3.0-or-later
// Titles and other texts of a profile file are in the Windows ANSI set (Windows-1252); the view
// holds UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace corvane {

// A character without a Windows-1252 code, and every byte that is not valid UTF-8, becomes "?".
std::string Utf8ToAnsi(std::string_view utf8);
std::string AnsiToUtf8(std::string_view ansi);

// True when Utf8ToAnsi changes no character: the text is UTF-8 and each character has a code.
bool IsWindows1252Text(std::string_view utf8);

}  // namespace corvane
