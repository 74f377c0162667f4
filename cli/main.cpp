// SPDX-License-Identifier: GPL-3.0-or-later
#include <cerrno>
#include <csignal>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "cli/app.h"

int main(int argc, char** argv) {
  // A reader that stops early (| head) makes the next write fail with EPIPE, reported below with
  // status 2, instead of ending the program by the signal.
  std::signal(SIGPIPE, SIG_IGN);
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
