// SPDX-License-Identifier: GPL-3.0-or-later
#include <malloc.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <iostream>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "cli/app.h"

namespace {

// The standard output, written with write(2) so that a failure keeps its reason: a stream's
// own failure leaves errno to whatever ran last.
class StandardOutput final : public std::streambuf {
 public:
  StandardOutput() { setp(m_buffer, m_buffer + sizeof m_buffer); }
  int error() const { return m_error; }

 protected:
  int_type overflow(int_type c) override {
    if (drain() != 0) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override { return drain(); }

 private:
  int drain() {
    const char* p = pbase();
    while (p < pptr()) {
      const ssize_t n = ::write(STDOUT_FILENO, p, static_cast<std::size_t>(pptr() - p));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        m_error = n < 0 ? errno : EIO;
        setp(m_buffer, m_buffer + sizeof m_buffer);  // what could not be written is dropped
        return -1;
      }
      p += n;
    }
    setp(m_buffer, m_buffer + sizeof m_buffer);
    return 0;
  }

  char m_buffer[1 << 16];
  int m_error = 0;
};

}  // namespace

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
  StandardOutput buffer;
  std::ostream out(&buffer);
  const int status = corvane::cli::Run(args, out, std::cerr);
  // Standard output on a full disk, or a closed pipe's reader gone: not a success.
  if (!out.flush() || buffer.error()) {
    std::cerr << "corvane-cli: cannot write the standard output: "
              << std::strerror(buffer.error() ? buffer.error() : EIO) << "\n";
    return 2;
  }
  return status;
}
