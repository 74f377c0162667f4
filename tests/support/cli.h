// SPDX-License-Identifier: GPL-3.0-or-later
// corvane-cli run in the test's own process, its streams caught. Only for tests that link the
// command-line library.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli/app.h"

namespace corvane::testing {

struct Outcome {
  int status;
  std::string out, err;
};

inline Outcome RunCli(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int status = cli::Run(args, out, err);
  return {status, out.str(), err.str()};
}

}  // namespace corvane::testing
