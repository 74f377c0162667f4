// SPDX-License-Identifier: GPL-3.0-or-later
// CLI11, without the static std::ios_base::Init that <iostream> puts in every file including it.
// With this compiler's library that object builds the eight standard streams and the classic
// locale before main, and binds the library's calls it makes on the way: most of what
// `corvane-cli --version` costs beyond a plain program. This program writes through streams of
// its own (main.cpp); the standard streams CLI11 names serve only App::exit, deprecated and
// retired options and AutoTimer, none of which it uses. A library that builds the standard
// streams itself, as later ones do, already has them.
#pragma once

#include <istream>
#include <ostream>

#if defined(__GLIBCXX__) && !defined(_GLIBCXX_IOSTREAM)
#define _GLIBCXX_IOSTREAM 1
namespace std {
extern istream cin;
extern ostream cout;
extern ostream cerr;
extern ostream clog;
}  // namespace std
#endif

#include <CLI/CLI.hpp>
