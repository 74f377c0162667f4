// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/checkedmodule.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <nettle/sha2.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <utility>

namespace corvane {
namespace {

// Closes on every way out.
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

 private:
  int m_fd;
};

// The folder of the running program, from the system's own record of it; empty when that cannot
// be read (no /proc, or a path longer than the system hands out).
std::string ExecutableFolder() {
  char path[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path);
  if (n <= 0 || static_cast<std::size_t>(n) >= sizeof path || path[0] != '/') return {};
  const std::string exe(path, static_cast<std::size_t>(n));
  return exe.substr(0, exe.rfind('/') + 1);
}

std::string Hex(const std::uint8_t* bytes, std::size_t size) {
  constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < size; ++i) (out += kDigits[bytes[i] >> 4]) += kDigits[bytes[i] & 15];
  return out;
}

// Nettle's SHA-256, from the library the build found, loaded on the first check and kept.
struct Sha256 {
  decltype(&nettle_sha256_init) init = nullptr;
  decltype(&nettle_sha256_update) update = nullptr;
  decltype(&nettle_sha256_digest) digest = nullptr;
};

const Sha256* LoadSha256(std::string& failure) {
  static const Sha256 functions = [] {
    Sha256 f;
    void* library = ::dlopen(CORVANE_NETTLE_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (!library) return f;
    f.init = reinterpret_cast<decltype(f.init)>(::dlsym(library, "nettle_sha256_init"));
    f.update = reinterpret_cast<decltype(f.update)>(::dlsym(library, "nettle_sha256_update"));
    f.digest = reinterpret_cast<decltype(f.digest)>(::dlsym(library, "nettle_sha256_digest"));
    return f;
  }();
  if (functions.init && functions.update && functions.digest) return &functions;
  failure = std::string("the digest library ") + CORVANE_NETTLE_SONAME + " cannot be loaded";
  return nullptr;
}

// Writes every byte. Returns errno or 0.
int WriteAll(int fd, const std::uint8_t* p, std::size_t left) {
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : EIO;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return 0;
}

// The open file copied into a sealed memory file, if it is one of the prints. Returns the memory
// file's descriptor, or -1 with the reason in failure.
int CheckedCopy(int fd, const std::string& path, const char* name, const std::vector<ModulePrint>& prints,
                std::string& failure) {
  const std::string foreign = path + " is not the drawing module this program was built with (damaged or replaced)";
  const auto system = [&](int error) {
    failure = path + ": " + std::strerror(error);
    return -1;
  };
  struct stat st;
  if (::fstat(fd, &st) != 0) return system(errno);
  const auto size = static_cast<std::size_t>(st.st_size);
  if (!S_ISREG(st.st_mode) ||
      std::none_of(prints.begin(), prints.end(), [size](const ModulePrint& p) { return p.size == size; })) {
    failure = foreign;
    return -1;
  }
  const Sha256* sha = LoadSha256(failure);
  if (!sha) return -1;
  Descriptor copy(::memfd_create(name, MFD_CLOEXEC | MFD_ALLOW_SEALING));
  if (!copy.valid()) return system(errno);

  sha256_ctx context;
  sha->init(&context);
  std::vector<std::uint8_t> buffer(std::size_t{1} << 16);
  std::size_t total = 0;
  for (;;) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return system(errno);
    if (n == 0) break;
    // Read through to the end, whatever the size said: a file that grew is not the module either.
    if ((total += static_cast<std::size_t>(n)) > size) {
      failure = foreign;
      return -1;
    }
    sha->update(&context, static_cast<std::size_t>(n), buffer.data());
    if (const int error = WriteAll(copy.get(), buffer.data(), static_cast<std::size_t>(n))) return system(error);
  }
  std::uint8_t digest[SHA256_DIGEST_SIZE];
  sha->digest(&context, sizeof digest, digest);
  const std::string hex = Hex(digest, sizeof digest);
  if (std::none_of(prints.begin(), prints.end(),
                   [&](const ModulePrint& p) { return p.size == total && hex == p.sha256; })) {
    failure = foreign;
    return -1;
  }
  if (::fcntl(copy.get(), F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) != 0)
    return system(errno);
  const int checked = ::dup(copy.get());
  if (checked < 0) return system(errno);
  return checked;
}

}  // namespace

void* LoadCheckedModule(const char* name, const std::vector<ModulePrint>& prints, const char* symbol,
                        std::string& failure) {
  const std::string folder = ExecutableFolder();
  if (folder.empty()) {
    failure = std::string("the program's own folder cannot be read from /proc/self/exe, so the drawing module ") +
              name + " is not loaded";
    return nullptr;
  }
  for (const std::string& candidate : {folder + name, folder + "../lib/corvane/modules/" + name}) {
    const Descriptor fd(::open(candidate.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!fd.valid()) {
      if (errno == ENOENT) continue;
      failure = candidate + ": " + std::strerror(errno);
      return nullptr;
    }
    const Descriptor copy(CheckedCopy(fd.get(), candidate, name, prints, failure));
    if (!copy.valid()) return nullptr;
    void* handle = ::dlopen(("/proc/self/fd/" + std::to_string(copy.get())).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const char* error = ::dlerror();
      failure = candidate + ": " + (error ? error : "cannot be loaded");
      return nullptr;
    }
    void* address = ::dlsym(handle, symbol);
    if (!address) failure = candidate + " has no " + symbol;
    return address;
  }
  failure = std::string("the drawing module ") + name + " is not installed";
  return nullptr;
}

}  // namespace corvane
