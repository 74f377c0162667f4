// SPDX-License-Identifier: GPL-3.0-or-later
// The headless program: runs the window's commands on an in-memory form.
#pragma once

#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::cli {

// Exit status: 0 no message was shown, 1 one or more were, 2 usage error (usage on err).
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// A call of compute given only as `--name value` pairs of its own options, written as text, json,
// csv or table-csv to the standard output without a message on stderr: the call scripts make by
// the thousand. Computed without CLI11 and without a stream, whose set-up (the classic locale)
// costs more than the profile: the status and standard output Run gives the same call. None for
// any other call, which Run takes.
struct QuickOutcome {
  int status;
  std::string out;
};
std::optional<QuickOutcome> QuickCompute(std::span<const char* const> args);

// "corvane-cli VERSION", what --version and -v print before a line break; `arg` is one of those.
extern const char* const kVersionText;
bool IsVersionOption(std::string_view arg);

}  // namespace corvane::cli
