// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/proposedname.h"

namespace corvane {
namespace {

// Titles hold Windows-1252 characters only. Of those, the controls (C0, DEL, C1), the no-break
// space, the soft hyphen and the characters some file system refuses become blanks: an invisible
// or refused character in a proposed name only surprises.
std::size_t BlankLength(std::string_view text, std::size_t at) {
  const auto c = static_cast<unsigned char>(text[at]);
  if (c <= 0x20 || c == 0x7f || std::string_view("/\\:*?\"<>|").find(static_cast<char>(c)) != std::string_view::npos)
    return 1;
  if (c == 0xc2 && at + 1 < text.size()) {
    const auto next = static_cast<unsigned char>(text[at + 1]);
    if ((next >= 0x80 && next <= 0xa0) || next == 0xad) return 2;
  }
  return 0;
}

}  // namespace

std::string ProposedFileName(std::string_view profileFile, std::string_view title, std::string_view suffix) {
  if (!profileFile.empty()) {
    const std::size_t slash = profileFile.rfind('/');
    const std::size_t nameAt = slash == std::string_view::npos ? 0 : slash + 1;
    // Everything before the name's last dot, so that "a.b.flo" proposes "a.b.pdf".
    const std::size_t dot = profileFile.rfind('.');
    const std::size_t baseEnd = dot == std::string_view::npos || dot < nameAt ? profileFile.size() : dot;
    return std::string(profileFile.substr(0, baseEnd)) + "." + std::string(suffix);
  }
  // Runs of blanks fold to one; dots and blanks at the start go, so that the file is not hidden.
  std::string name;
  bool blank = false;
  for (std::size_t at = 0; at < title.size();) {
    if (const std::size_t n = BlankLength(title, at)) {
      blank = true;
      at += n;
      continue;
    }
    if (blank && !name.empty()) name += ' ';
    blank = false;
    name += title[at++];
  }
  const std::size_t start = name.find_first_not_of(". ");
  name.erase(0, start == std::string::npos ? name.size() : start);
  if (name.empty()) return {};
  return name + "." + std::string(suffix);
}

}  // namespace corvane
