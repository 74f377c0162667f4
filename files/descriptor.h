// SPDX-License-Identifier: GPL-3.0-or-later
// A file descriptor owned by one scope.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <utility>

namespace corvane {

// Closes on every way out unless released.
class Descriptor {
 public:
  explicit Descriptor(int fd) : m_fd(fd) {}
  ~Descriptor() {
    if (m_fd >= 0) ::close(m_fd);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return m_fd; }
  bool valid() const { return m_fd >= 0; }
  void reset(int fd) {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = fd;
  }
  // Closes now; a delayed write failure (a network file system) shows here. Returns errno or 0.
  int close() {
    const int fd = std::exchange(m_fd, -1);
    return ::close(fd) == 0 || errno == EINTR ? 0 : errno;
  }

 private:
  int m_fd;
};

}  // namespace corvane
