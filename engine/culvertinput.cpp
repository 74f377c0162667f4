// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/culvertinput.h"

#include <algorithm>

namespace corvane {

bool IsCulvertKey(std::string_view key) {
  return std::find(kCulvertKeys.begin(), kCulvertKeys.end(), key) != kCulvertKeys.end();
}

bool CulvertTexts::set(std::string_view key, std::string text) {
  if (!IsCulvertKey(key)) return false;
  for (auto& [k, v] : m_entries)
    if (k == key) {
      v = std::move(text);
      return true;
    }
  m_entries.emplace_back(std::string(key), std::move(text));
  return true;
}

std::string_view CulvertTexts::get(std::string_view key) const {
  for (const auto& [k, v] : m_entries)
    if (k == key) return v;
  return {};
}

bool CulvertTexts::has(std::string_view key) const {
  return std::any_of(m_entries.begin(), m_entries.end(), [&](const auto& e) { return e.first == key; });
}

CulvertReading ReadCulvertInputs(const CulvertTexts&) { return {}; }

CulvertTexts CulvertTextsOf(const CulvertInputs&) { return {}; }

}  // namespace corvane
