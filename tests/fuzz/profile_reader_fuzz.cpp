// libFuzzer target: any bytes opened as a profile file end in the window or in one message,
// never in a crash, a hang, a leak or a stuck hourglass.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/memoryform.h"
#include "files/profilefile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  corvane::MemoryForm form;
  corvane::OpenProfileBytes(form, std::string_view(reinterpret_cast<const char*>(data), size));
  // A value the reader writes into a box must pass the box's filter: no "Input Error" beside
  // the reader's own message.
  if (form.messages().size() > 1 || form.isWaitCursor()) __builtin_trap();
  if (form.messages().empty()) {
    // Whatever opened can be saved, and the saved bytes open again.
    corvane::MemoryForm again;
    corvane::OpenProfileBytes(again, corvane::FormatProfile(form));
    if (again.messages().size() > 1 || again.isWaitCursor()) __builtin_trap();
  }
  return 0;
}
