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
#include <vector>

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

std::string UniqueSuffix() {
  static std::atomic<unsigned> counter{0};
  std::uint64_t x = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  x ^= (static_cast<std::uint64_t>(::getpid()) << 32) ^ (counter.fetch_add(1) * 0x9E3779B97F4A7C15ull);
  constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string s;
  for (int i = 0; i < 8; ++i, x /= 36) s += kDigits[x % 36];
  return s;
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

// A folder that is sticky and writable by everyone (a shared temporary folder).
bool IsShared(const struct stat& folder) { return (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH); }

// The kernel's rules for shared folders, applied here whatever this machine's settings: a link in
// one is followed, and a pipe in one opened, only when it is the user's own or the folder owner's,
// so that nothing planted there by someone else is followed or written to.
bool MayUse(const struct stat& folder, const struct stat& node) {
  return !IsShared(folder) || node.st_uid == ::geteuid() || node.st_uid == folder.st_uid;
}

// Where a save goes: the descriptor of the folder and the last name in it, found one name at a time
// on descriptors, links followed by the rule above at every step; nothing is looked up by its path
// again afterwards, so a link put in place of a name on the way is never followed unchecked.
struct Place {
  Descriptor folder{-1};
  std::string name;
  struct stat node {};  // what the name was when looked at; st_mode 0 when there was nothing
  bool linked = false;  // the last name was reached through a link
};

int OpenFolder(int at, const char* name) {
  return ::openat(at, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Splits a path into its names, in the order they are walked (the first at the back).
void PushNames(std::vector<std::string>& names, std::string_view path) {
  std::vector<std::string> forward;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t slash = std::min(path.find('/', start), path.size());
    if (slash > start) forward.emplace_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  // A trailing slash names a folder: "." stands for it, and refuses a file.
  if (!path.empty() && path.back() == '/') forward.emplace_back(".");
  names.insert(names.end(), forward.rbegin(), forward.rend());
}

// Returns errno or 0.
int Locate(const std::string& path, Place& place) {
  if (path.empty()) return ENOENT;
  std::vector<std::string> names;
  PushNames(names, path);
  place.folder.reset(OpenFolder(AT_FDCWD, path.front() == '/' ? "/" : "."));
  int hops = 0;
  while (true) {
    if (!place.folder.valid()) return errno;
    if (names.empty()) return EISDIR;  // "/" itself
    std::string name = std::move(names.back());
    names.pop_back();
    const bool last = names.empty();
    if (name == "." || name == "..") {
      if (last) return EISDIR;
      place.folder.reset(OpenFolder(place.folder.get(), name.c_str()));
      continue;
    }
    struct stat st;
    if (::fstatat(place.folder.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT || !last) return errno;
      place.name = std::move(name);
      place.node = {};
      return 0;
    }
    if (S_ISLNK(st.st_mode)) {
      struct stat folder;
      if (::fstat(place.folder.get(), &folder) != 0) return errno;
      if (!MayUse(folder, st)) return EACCES;
      if (++hops > 40) return ELOOP;
      std::string target(static_cast<std::size_t>(st.st_size) + 256, '\0');
      const ssize_t n = ::readlinkat(place.folder.get(), name.c_str(), target.data(), target.size());
      if (n < 0) return errno;
      if (n == 0) return ENOENT;
      if (static_cast<std::size_t>(n) == target.size()) return ENAMETOOLONG;
      target.resize(static_cast<std::size_t>(n));
      PushNames(names, target);
      if (target.front() == '/') place.folder.reset(OpenFolder(AT_FDCWD, "/"));
      if (last) place.linked = true;
      continue;
    }
    if (!last) {
      if (!S_ISDIR(st.st_mode)) return ENOTDIR;
      place.folder.reset(OpenFolder(place.folder.get(), name.c_str()));
      continue;
    }
    if (S_ISDIR(st.st_mode)) return EISDIR;
    if (!S_ISREG(st.st_mode)) {
      if (place.linked) return kNotRegularFile;
      struct stat folder;
      if (::fstat(place.folder.get(), &folder) != 0) return errno;
      if (!MayUse(folder, st)) return EACCES;
    }
    place.name = std::move(name);
    place.node = st;
    return 0;
  }
}

// A device or a pipe. O_NONBLOCK only for the open: a pipe without a reader fails with ENXIO
// instead of waiting for one. Returns errno or 0; -1 when the node is not the one looked at.
int WriteDirectly(int fd, const struct stat* expected, std::string_view bytes) {
  Descriptor out(fd);
  if (!out.valid()) return errno;
  struct stat st;
  if (::fstat(out.get(), &st) != 0) return errno;
  if (S_ISREG(st.st_mode) || (expected && (st.st_dev != expected->st_dev || st.st_ino != expected->st_ino)))
    return -1;
  const int flags = ::fcntl(out.get(), F_GETFL);
  if (flags < 0 || ::fcntl(out.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) return errno;
  HeldBrokenPipe held;
  if (const int error = WriteAll(out.get(), bytes, &held)) return error;
  return out.close();
}

constexpr int kDirectFlags = O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK;

// A new file beside the name, in the same folder, renamed over the name once durable. The rename
// replaces whatever the name is by then (a link put there is replaced, not followed).
int ReplaceAtomically(const Place& place, std::string_view bytes) {
  const int at = place.folder.get();
  // Short enough that the new file's name fits wherever the target's does.
  const std::string base = place.name.substr(0, 200);
  std::string temp;
  int fdNumber = -1;
  for (int attempt = 0; attempt < 100 && fdNumber < 0; ++attempt) {
    temp = "." + base + "." + UniqueSuffix();
    fdNumber = ::openat(at, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fdNumber < 0 && errno != EEXIST) return errno;
  }
  if (fdNumber < 0) return EEXIST;
  Descriptor fd(fdNumber);
  const auto fail = [&](int error) {
    if (fd.valid()) fd.close();
    ::unlinkat(at, temp.c_str(), 0);
    return error;
  };

  if (S_ISREG(place.node.st_mode)) {
    // The replacement keeps the owner and the permissions of the file it replaces, as far as allowed.
    if (::fchown(fd.get(), place.node.st_uid, place.node.st_gid) != 0) {}
    if (::fchmod(fd.get(), place.node.st_mode & 07777) != 0) {}
  }
  if (const int error = WriteAll(fd.get(), bytes)) return fail(error);
  if (::fsync(fd.get()) != 0) return fail(errno);
  if (const int error = fd.close()) return fail(error);
  if (::renameat(at, temp.c_str(), at, place.name.c_str()) != 0) return fail(errno);

  // The rename itself made durable; the file is in place whatever this reports.
  Descriptor dir(::openat(at, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.valid()) ::fsync(dir.get());
  return 0;
}

int Write(const std::string& path, std::string_view bytes) {
  struct stat st;
  // A descriptor the user handed the program: written as it is (a temporary file renamed over a
  // device or pipe would replace the node itself).
  if (IsOwnDescriptorName(path) && ::stat(path.c_str(), &st) == 0 && IsDeviceOrPipe(st)) {
    const int error = WriteDirectly(::open(path.c_str(), kDirectFlags), nullptr, bytes);
    return error < 0 ? EAGAIN : error;
  }
  Place place;
  if (const int error = Locate(path, place)) return error;
  if (place.node.st_mode != 0 && !S_ISREG(place.node.st_mode)) {
    const int error = WriteDirectly(::openat(place.folder.get(), place.name.c_str(), kDirectFlags | O_NOFOLLOW),
                                    &place.node, bytes);
    return error < 0 ? EAGAIN : error;  // changed under the save: give up
  }
  return ReplaceAtomically(place, bytes);
}

}  // namespace

std::string SaveFailureText(int error) {
  if (error == kNotRegularFile) return "The link leads to a device, pipe or socket, not to a file";
  return error ? SystemText(error) : std::string();
}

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
