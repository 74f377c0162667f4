// SPDX-License-Identifier: GPL-3.0-or-later
// The drawn formats where no drawing module can be loaded (the WebAssembly build): named, so that
// they are told apart from an unknown format, and refused.
#include <algorithm>

#include "cli/drawn.h"

namespace corvane::cli {

bool IsDrawnFormat(std::string_view format) {
  return std::find(std::begin(kDrawnFormats), std::end(kDrawnFormats), format) != std::end(kDrawnFormats);
}

Drawing Draw(MemoryForm&, std::string_view) {
  Drawing drawing;
  drawing.failure = "this build draws nothing; the desktop program's corvane-cli does";
  return drawing;
}

}  // namespace corvane::cli
