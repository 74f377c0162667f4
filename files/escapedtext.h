// SPDX-License-Identifier: GPL-3.0-or-later
// Texts as a terminal or a spreadsheet may be handed them.
#pragma once

#include <string>
#include <string_view>

namespace corvane {

// The text as a terminal may be shown it: a control character (C0, DEL, C1) is written as JSON
// writes it (\t, \u001b), a byte that is not UTF-8 becomes U+FFFD, so that no escape sequence
// from a file or an argument reaches the terminal. Line feeds stay when keepLineFeeds.
std::string EscapedText(std::string_view text, bool keepLineFeeds = false);

}  // namespace corvane
