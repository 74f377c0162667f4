// SPDX-License-Identifier: GPL-3.0-or-later
#include <malloc.h>
#include <pthread.h>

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
  // A batch's lines of up to 1 MiB are copied into blocks that, once freed, glibc keeps in the
  // arena of the thread that freed them: with an arena a thread the program would grow with the
  // number of jobs. The threads share two (each also reserves 64 MiB of address space), and the
  // workers' stacks need far less than the default 8 MiB.
  mallopt(M_ARENA_MAX, 2);
  pthread_attr_t threads;
  if (pthread_attr_init(&threads) == 0) {
    if (pthread_attr_setstacksize(&threads, std::size_t{1} << 20) == 0) pthread_setattr_default_np(&threads);
    pthread_attr_destroy(&threads);
  }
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
