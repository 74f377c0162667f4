// SPDX-License-Identifier: GPL-3.0-or-later
// What emscripten's libc++ (LLVM 14) lacks of the C++20 library the sources use, given to every
// file of the WebAssembly build.
#pragma once

#include <version>

#if !defined(__cpp_lib_bit_cast)
#include <type_traits>
namespace std {
template <class To, class From>
  requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>)
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
