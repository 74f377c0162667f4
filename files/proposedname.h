// SPDX-License-Identifier: GPL-3.0-or-later
// The name a save or export dialog proposes before the engineer has chosen one.
#pragma once

#include <string>
#include <string_view>

namespace corvane {

// The profile's own file with the new suffix, in its folder; without one, the title (UTF-8) made
// safe for a file name anywhere. Empty when the title leaves nothing usable.
std::string ProposedFileName(std::string_view profileFile, std::string_view title, std::string_view suffix);

}  // namespace corvane
