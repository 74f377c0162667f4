// SPDX-License-Identifier: GPL-3.0-or-later
// The formats drawn by Qt (the report as a PDF, ...): made by a module loaded only for them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "files/checkedmodule.h"
#include "form/memoryform.h"

namespace corvane::cli {

// The drawn formats --format takes, and the module that draws them. A new drawn format is named
// here and drawn in drawmodule.cpp.
inline constexpr std::string_view kDrawnFormats[] = {"pdf", "long-section-svg"};
inline constexpr const char* kDrawModuleName = "corvane-cli-draw.so";

bool IsDrawnFormat(std::string_view format);

// The module this build made, as built and as installed stripped: only a file of one of these
// sizes and SHA-256 digests is loaded. Recorded at build time.
extern const std::vector<ModulePrint> kDrawModulePrints;

struct Drawing {
  bool drawn = false;
  std::string bytes;
  std::string failure;  // why the module could not be used; empty when it could
};

// Draws what the form shows. The module's messages are shown through the form.
Drawing Draw(MemoryForm& form, std::string_view format);

}  // namespace corvane::cli
