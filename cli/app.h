// SPDX-License-Identifier: GPL-3.0-or-later
// The headless program: runs the window's commands on an in-memory form.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::cli {

// Exit status: 0 no message was shown, 1 one or more were, 2 usage error (usage on err).
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// "corvane-cli VERSION", what --version and -v print before a line break; `arg` is one of those.
extern const char* const kVersionText;
bool IsVersionOption(std::string_view arg);

}  // namespace corvane::cli
