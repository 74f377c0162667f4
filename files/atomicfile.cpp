// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/atomicfile.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <exception>
#include <string>
#include <utility>

#include "files/waitcursor.h"

namespace corvane {
namespace {

std::string SystemText(int error) { return std::strerror(error); }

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
  // Closes now; a delayed write failure (a network file system) shows here. Returns errno or 0.
  int close() {
    const int fd = std::exchange(m_fd, -1);
    return ::close(fd) == 0 || errno == EINTR ? 0 : errno;
  }

 private:
  int m_fd;
};

// A write to a pipe whose reader has gone raises SIGPIPE, which would end the program; it is held
// back while this lives and a signal it caused is taken off again, so the write reports EPIPE.
class HeldBrokenPipe {
 public:
  HeldBrokenPipe() {
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    m_wasPending = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipe, &m_previous);
  }
  ~HeldBrokenPipe() {
    if (m_raised && !m_wasPending) {
      sigset_t pipe;
      sigemptyset(&pipe);
      sigaddset(&pipe, SIGPIPE);
      const timespec now{0, 0};
      while (sigtimedwait(&pipe, nullptr, &now) == -1 && errno == EINTR) {}
    }
    pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
  }
  HeldBrokenPipe(const HeldBrokenPipe&) = delete;
  HeldBrokenPipe& operator=(const HeldBrokenPipe&) = delete;
  void noteBrokenPipe() { m_raised = true; }

 private:
  sigset_t m_previous;
  bool m_wasPending = false;
  bool m_raised = false;
};

// Writes every byte; a short write (a filling disk) is retried so that the failure, when it comes,
// carries its own error. Returns errno or 0.
int WriteAll(int fd, std::string_view bytes, HeldBrokenPipe* pipe = nullptr) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, std::min<std::size_t>(left, std::size_t{1} << 30));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EPIPE && pipe) pipe->noteBrokenPipe();
    if (n < 0) return errno;
    if (n == 0) return EIO;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return 0;
}

// The folder a path's last name lives in.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Whether the kernel's rule for shared folders lets this user follow the link: in a folder that
// is sticky and writable by everyone (a shared temporary folder) only a link of the user's own or
// of the folder's owner is followed, so that a link planted there by someone else is not.
bool MayFollow(const std::string& link, const struct stat& linkStat) {
  struct stat folder;
  if (::stat(FolderOf(link).c_str(), &folder) != 0) return false;
  const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
  return !shared || linkStat.st_uid == ::geteuid() || linkStat.st_uid == folder.st_uid;
}

// The file a chain of symbolic links ends at (the path itself when it is no link, or does not
// exist). Returns errno or 0.
int FollowLinks(std::string& path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return 0;
    if (!MayFollow(path, st)) return EACCES;
    std::string target(static_cast<std::size_t>(st.st_size) + 256, '\0');
    const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    if (n < 0) return errno;
    if (static_cast<std::size_t>(n) == target.size()) return ENAMETOOLONG;
    target.resize(static_cast<std::size_t>(n));
    const std::size_t slash = path.rfind('/');
    if (n == 0) return ENOENT;
    if (target.front() != '/' && slash != std::string::npos) target.insert(0, path, 0, slash + 1);
    path = std::move(target);
  }
  return ELOOP;
}

// A device or a pipe. O_NONBLOCK only for the open: a pipe without a reader fails with ENXIO
// instead of waiting for one. Returns errno or 0; -1 when the node turned out to be a regular file.
int WriteDirectly(const std::string& path, std::string_view bytes, int extraFlags = 0) {
  Descriptor fd(::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK | extraFlags));
  if (!fd.valid()) return errno;
  struct stat st;
  if (::fstat(fd.get(), &st) != 0) return errno;
  if (S_ISREG(st.st_mode)) return -1;
  const int flags = ::fcntl(fd.get(), F_GETFL);
  if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) return errno;
  HeldBrokenPipe held;
  if (const int error = WriteAll(fd.get(), bytes, &held)) return error;
  return fd.close();
}

std::string UniqueSuffix() {
  static std::atomic<unsigned> counter{0};
  std::uint64_t x = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  x ^= (static_cast<std::uint64_t>(::getpid()) << 32) ^ (counter.fetch_add(1) * 0x9E3779B97F4A7C15ull);
  constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string s;
  for (int i = 0; i < 8; ++i, x /= 36) s += kDigits[x % 36];
  return s;
}

int ReplaceAtomically(const std::string& target, const struct stat* previous, std::string_view bytes) {
  const std::size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  // Short enough that the new file's name fits wherever the target's does.
  const std::string base = target.substr(folder.size(), 200);

  std::string temp;
  int fdNumber = -1;
  for (int attempt = 0; attempt < 100 && fdNumber < 0; ++attempt) {
    temp = folder + "." + base + "." + UniqueSuffix();
    fdNumber = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fdNumber < 0 && errno != EEXIST) return errno;
  }
  if (fdNumber < 0) return EEXIST;
  Descriptor fd(fdNumber);
  const auto fail = [&](int error) {
    if (fd.valid()) fd.close();
    ::unlink(temp.c_str());
    return error;
  };

  if (previous) {
    // The replacement keeps the owner and the permissions of the file it replaces, as far as allowed.
    if (::fchown(fd.get(), previous->st_uid, previous->st_gid) != 0) {}
    if (::fchmod(fd.get(), previous->st_mode & 07777) != 0) {}
  }
  if (const int error = WriteAll(fd.get(), bytes)) return fail(error);
  if (::fsync(fd.get()) != 0) return fail(errno);
  if (const int error = fd.close()) return fail(error);
  if (::rename(temp.c_str(), target.c_str()) != 0) return fail(errno);

  // The rename itself made durable; the file is in place whatever this reports.
  Descriptor dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.valid()) ::fsync(dir.get());
  return 0;
}

bool IsDeviceOrPipe(const struct stat& st) { return !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode); }

bool AllDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The system's names of this process's own open descriptors (/dev/stdout, /proc/self/fd/N): the
// user handed the program that descriptor, as a shell's redirection does.
bool IsOwnDescriptorName(std::string_view path) {
  if (path == "/dev/stdout" || path == "/dev/stderr") return true;
  const std::string pid = "/proc/" + std::to_string(::getpid()) + "/fd/";
  for (std::string_view folder : {std::string_view("/dev/fd/"), std::string_view("/proc/self/fd/"),
                                  std::string_view("/proc/thread-self/fd/"), std::string_view(pid)})
    if (path.starts_with(folder)) return AllDigits(path.substr(folder.size()));
  return false;
}

// A link that leads to something other than a regular file (a device, a pipe, a socket).
constexpr int kNotRegularFile = -2;

SaveTarget Resolve(const std::string& path) {
  SaveTarget target;
  target.path = path;
  if (path.empty()) {
    target.error = ENOENT;
    return target;
  }
  struct stat st;
  // A temporary file renamed over a device or pipe would replace the node itself.
  if (IsOwnDescriptorName(path) && ::stat(path.c_str(), &st) == 0 && IsDeviceOrPipe(st)) {
    target.kind = SaveTarget::Kind::Linked;
    return target;
  }
  if (::lstat(path.c_str(), &st) == 0 && !S_ISLNK(st.st_mode)) {
    if (S_ISDIR(st.st_mode)) target.error = EISDIR;
    else if (IsDeviceOrPipe(st)) target.kind = SaveTarget::Kind::Device;
    return target;
  }
  if ((target.error = FollowLinks(target.path))) return target;
  if (::lstat(target.path.c_str(), &st) != 0) {
    if (errno != ENOENT) target.error = errno;
    return target;
  }
  if (S_ISDIR(st.st_mode)) target.error = EISDIR;
  else if (!S_ISREG(st.st_mode)) target.error = kNotRegularFile;
  return target;
}

int Write(const std::string& path, std::string_view bytes) {
  const SaveTarget target = Resolve(path);
  if (target.error) return target.error;
  switch (target.kind) {
    case SaveTarget::Kind::Linked:
    case SaveTarget::Kind::Device: {
      // Named directly: a link put in its place since is not followed.
      const int error =
          WriteDirectly(target.path, bytes, target.kind == SaveTarget::Kind::Device ? O_NOFOLLOW : 0);
      return error < 0 ? EAGAIN : error;  // it became a regular file: give up
    }
    case SaveTarget::Kind::File: break;
  }
  struct stat st;
  if (::stat(target.path.c_str(), &st) != 0) {
    if (errno != ENOENT) return errno;
    return ReplaceAtomically(target.path, nullptr, bytes);
  }
  if (!S_ISREG(st.st_mode)) return EAGAIN;  // changed under the save: give up
  return ReplaceAtomically(target.path, &st, bytes);
}

}  // namespace

std::string SaveFailureText(int error) {
  if (error == kNotRegularFile) return "The link leads to a device, pipe or socket, not to a file";
  return error ? SystemText(error) : std::string();
}

SaveTarget ResolveSaveTarget(const std::string& path) { return Resolve(path); }

std::string WriteFileAtomically(const std::string& path, std::string_view bytes) {
  return SaveFailureText(Write(path, bytes));
}

void SaveReportingFailure(MainView& view, const std::string& path, MessageId failure,
                          const std::function<std::string()>& bytes, FileWriter write) {
  WaitCursor cursor(view);
  std::string error;
  try {
    error = write(path, bytes());
  } catch (const std::exception& e) {
    error = e.what();
  } catch (...) {
    error = SystemText(EIO);
  }
  if (!error.empty()) view.showMessage(WithSystemText(failure, error));
}

}  // namespace corvane
