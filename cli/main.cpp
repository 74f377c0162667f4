// SPDX-License-Identifier: GPL-3.0-or-later
#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "cli/app.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::ios::sync_with_stdio(false);
  const int status = corvane::cli::Run(args, std::cout, std::cerr);
  // Standard output on a full disk, or a closed pipe's reader gone: not a success.
  errno = 0;
  if (!std::cout.flush()) {
    std::cerr << "corvane-cli: cannot write the standard output" << (errno ? ": " : "")
              << (errno ? std::strerror(errno) : "") << "\n";
    return 2;
  }
  return status;
}
