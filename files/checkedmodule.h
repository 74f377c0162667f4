// SPDX-License-Identifier: GPL-3.0-or-later
// Loading the program's own modules, and nothing else under their names.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace corvane {

// A module as the build made it, as built and as installed stripped: its size and SHA-256 digest
// (lower-case hexadecimal). Recorded at build time (cmake/moduleprints.cmake).
struct ModulePrint {
  std::size_t size;
  const char* sha256;
};

// Finds the module NAME beside the running program (a build tree) or in lib/corvane/modules/ of an
// installed one, and nowhere else: a module found anywhere else (the current folder) could be
// anyone's. Loaded only when it is one of the prints: its bytes are read once through a descriptor,
// digested and copied into a sealed memory file as they are read, and the module is loaded from
// that copy, so that what is loaded is what was checked, whatever is written over the file or
// renamed into its place meanwhile (a shorter file would end the program with SIGBUS once mapped).
// Returns the address of SYMBOL in it; null, with the reason in failure, when there is none. The
// digest's library is loaded only here, so that a program that loads no module never loads it.
void* LoadCheckedModule(const char* name, const std::vector<ModulePrint>& prints, const char* symbol,
                        std::string& failure);

}  // namespace corvane
