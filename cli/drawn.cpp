// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/drawn.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <nettle/sha2.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "cli/drawabi.h"
#include "form/commands.h"

namespace corvane::cli {
namespace {

// The folder of the running program, from the system's own record of it; empty when that cannot
// be read (no /proc, or a path longer than the system hands out).
std::string ExecutableFolder() {
  char path[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path);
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

// Whether the open file is the module this build made, read through to its end: a size alone
// would not tell a foreign module, and a file shorter than its mapping would end the program
// with SIGBUS once loaded. Empty when it is; otherwise why not.
std::string CheckModule(int fd, const std::string& path) {
  const std::string foreign = path + " is not the drawing module this program was built with (damaged or replaced)";
  struct stat st;
  if (fstat(fd, &st) != 0) return path + ": " + std::strerror(errno);
  if (!S_ISREG(st.st_mode)) return foreign;
  const auto size = static_cast<std::size_t>(st.st_size);
  if (std::none_of(kDrawModulePrints.begin(), kDrawModulePrints.end(),
                   [size](const ModulePrint& p) { return p.size == size; }))
    return foreign;
  sha256_ctx context;
  sha256_init(&context);
  std::vector<std::uint8_t> buffer(std::size_t{1} << 16);
  std::size_t total = 0;
  for (;;) {
    const ssize_t n = read(fd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return path + ": " + std::strerror(errno);
    if (n == 0) break;
    sha256_update(&context, static_cast<std::size_t>(n), buffer.data());
    total += static_cast<std::size_t>(n);
  }
  std::uint8_t digest[SHA256_DIGEST_SIZE];
  sha256_digest(&context, sizeof digest, digest);
  const std::string hex = Hex(digest, sizeof digest);
  for (const ModulePrint& p : kDrawModulePrints)
    if (p.size == total && p.sha256 == hex) return {};
  return foreign;
}

// Beside the program in a build tree, in lib/corvane/modules/ of an installed one, and nowhere
// else: a module found anywhere else (the current folder) could be anyone's. Loaded once and
// kept: Qt's libraries are not made to be unloaded.
CorvaneDrawFunction LoadModule(std::string& failure) {
  static CorvaneDrawFunction function = nullptr;
  static std::string error;
  static bool tried = false;
  if (!tried) {
    tried = true;
    const std::string folder = ExecutableFolder();
    if (folder.empty())
      error = std::string("the program's own folder cannot be read from /proc/self/exe, so the drawing module ") +
              kDrawModuleName + " is not loaded";
    for (const std::string& candidate :
         {folder + kDrawModuleName, folder + "../lib/corvane/modules/" + kDrawModuleName}) {
      if (folder.empty()) break;
      const int fd = open(candidate.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
      if (fd < 0) {
        if (errno == ENOENT) continue;
        error = candidate + ": " + std::strerror(errno);
        break;
      }
      error = CheckModule(fd, candidate);
      // The file checked is the file loaded, whatever is renamed into its place meanwhile.
      void* handle = error.empty() ? dlopen(("/proc/self/fd/" + std::to_string(fd)).c_str(), RTLD_NOW | RTLD_LOCAL)
                                   : nullptr;
      if (error.empty() && !handle) error = dlerror();
      close(fd);
      if (handle) {
        function = reinterpret_cast<CorvaneDrawFunction>(dlsym(handle, CORVANE_DRAW_SYMBOL));
        if (!function) error = candidate + " has no " CORVANE_DRAW_SYMBOL;
      }
      break;
    }
    if (!function && error.empty()) error = std::string("the drawing module ") + kDrawModuleName + " is not installed";
  }
  failure = error;
  return function;
}

CorvaneText Text(const std::string& s) { return {s.data(), s.size()}; }

}  // namespace

bool IsDrawnFormat(std::string_view format) {
  return std::find(std::begin(kDrawnFormats), std::end(kDrawnFormats), format) != std::end(kDrawnFormats);
}

Drawing Draw(MemoryForm& form, std::string_view format) {
  Drawing drawing;
  const CorvaneDrawFunction draw = LoadModule(drawing.failure);
  if (!draw) return drawing;

  // Every text is copied first: the view hands out values, the interface pointers.
  std::vector<std::string> texts;
  texts.reserve(3 + 7 + 5 + kGridRows * kGridCols);
  texts.push_back(form.title());
  texts.push_back(form.diamWidthCaption());
  texts.push_back(form.sideCaption());
  for (Box box : kAllBoxes) texts.push_back(form.boxText(box));
  for (ResultLabel label : kAllResultLabels) texts.push_back(form.labelText(label));
  const int rows = std::min(form.profileRowCount() + 1, kGridRows);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < kGridCols; ++c) texts.push_back(form.cellText(r, c));

  CorvaneView view{};
  view.english = form.isEnglishChecked() ? 1 : 0;
  const auto type = CheckedChannelType(form);
  view.channelType = type ? static_cast<int>(*type) : 0;
  view.title = Text(texts[0]);
  view.diamWidthCaption = Text(texts[1]);
  view.sideCaption = Text(texts[2]);
  view.sideRowVisible = form.isSideRowVisible() ? 1 : 0;
  for (int i = 0; i < 7; ++i) view.boxes[i] = Text(texts[3 + i]);
  for (int i = 0; i < 5; ++i) view.labels[i] = Text(texts[10 + i]);
  std::vector<CorvaneText> cells;
  for (std::size_t i = 15; i < texts.size(); ++i) cells.push_back(Text(texts[i]));
  view.rows = rows;
  view.cells = cells.data();

  struct Context {
    MemoryForm& form;
    Drawing& drawing;
  } context{form, drawing};
  CorvaneDrawSink sink{};
  sink.context = &context;
  sink.message = [](void* c, int exclamation, CorvaneText title, CorvaneText text) {
    static_cast<Context*>(c)->form.showMessage(
        {exclamation ? MessageIcon::Exclamation : MessageIcon::Information, std::string(title.data, title.size),
         std::string(text.data, text.size)});
  };
  sink.bytes = [](void* c, CorvaneText bytes) {
    static_cast<Context*>(c)->drawing.bytes.assign(bytes.data, bytes.size);
  };
  const std::string name(format);
  const int status = draw(CORVANE_DRAW_ABI, name.c_str(), &view, &sink);
  if (status == 2) drawing.failure = "the drawing module does not draw " + name;
  drawing.drawn = status == 0;
  return drawing;
}

}  // namespace corvane::cli
