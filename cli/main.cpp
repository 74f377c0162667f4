// SPDX-License-Identifier: GPL-3.0-or-later
#include <malloc.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ostream>
#include <span>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "cli/app.h"

namespace {

// The standard output or error, written with write(2) so that a failure keeps its reason: a
// stream's own failure leaves errno to whatever ran last. The program has no other streams:
// std::cout and std::cerr are not even built (cli11.h).
class StandardOutput final : public std::streambuf {
 public:
  explicit StandardOutput(int fd) : m_fd(fd) { setp(m_buffer, m_buffer + sizeof m_buffer); }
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
      const ssize_t n = ::write(m_fd, p, static_cast<std::size_t>(pptr() - p));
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

  int m_fd;
  char m_buffer[1 << 16];
  int m_error = 0;
};

bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

int CannotWriteStandardOutput(int error) {
  const std::string text = std::string("corvane-cli: cannot write the standard output: ") + std::strerror(error) + "\n";
  WriteAll(STDERR_FILENO, text);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // A reader that stops early (| head) makes the next write fail with EPIPE, reported below with
  // status 2, instead of ending the program by the signal.
  std::signal(SIGPIPE, SIG_IGN);
  // Answered before any stream exists: the first one builds the classic locale, which would cost
  // more than the rest of this call.
  if (argc == 2 && corvane::cli::IsVersionOption(argv[1])) {
    if (!WriteAll(STDOUT_FILENO, std::string(corvane::cli::kVersionText) + "\n")) return CannotWriteStandardOutput(errno);
    return 0;
  }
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
  // A program started with no argv[0] at all has no arguments either.
  const std::span<const char* const> given(argv + (argc > 0), argc > 0 ? static_cast<std::size_t>(argc - 1) : 0);
  if (const auto quick = corvane::cli::QuickCompute(given)) {
    if (!WriteAll(STDOUT_FILENO, quick->out)) return CannotWriteStandardOutput(errno);
    return quick->status;
  }
  std::vector<std::string> args(given.begin(), given.end());
  StandardOutput buffer(STDOUT_FILENO);
  std::ostream out(&buffer);
  StandardOutput errorBuffer(STDERR_FILENO);
  std::ostream err(&errorBuffer);
  err.setf(std::ios_base::unitbuf);  // each message at once, as std::cerr writes it
  const int status = corvane::cli::Run(args, out, err);
  // Standard output on a full disk, or a closed pipe's reader gone: not a success.
  if (!out.flush() || buffer.error()) return CannotWriteStandardOutput(buffer.error() ? buffer.error() : EIO);
  return status;
}
