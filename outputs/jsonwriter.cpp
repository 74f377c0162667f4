// SPDX-License-Identifier: GPL-3.0-or-later
#include "outputs/jsonwriter.h"

#include <algorithm>

namespace corvane::outputs {

void EscapeDelAndC1(std::string& out, std::size_t from) {
  // Valid UTF-8, so a 0xC2 byte always leads a character.
  const auto needs = [](char c) { return c == '\x7F' || c == '\xC2'; };
  const auto first = std::find_if(out.begin() + static_cast<std::ptrdiff_t>(from), out.end(), needs);
  if (first == out.end()) return;
  std::string tail;
  constexpr char kHex[] = "0123456789abcdef";
  for (auto i = first; i != out.end(); ++i) {
    const auto c = static_cast<unsigned char>(*i);
    const auto next = i + 1 != out.end() ? static_cast<unsigned char>(i[1]) : 0u;
    if (c == 0x7F || (c == 0xC2 && next >= 0x80 && next < 0xA0)) {
      const unsigned cp = c == 0x7F ? c : next;
      ((tail += "\\u00") += kHex[cp >> 4]) += kHex[cp & 15];
      if (c == 0xC2) ++i;
    } else {
      tail += *i;
    }
  }
  out.erase(first, out.end());
  out += tail;
}

JsonWriter::JsonWriter(std::string& out, bool pretty)
    : m_out(out),
      m_pretty(pretty),
      m_serializer(nlohmann::detail::output_adapter<char>(out), ' ', Json::error_handler_t::replace) {
  m_levels.reserve(8);
}

// The separator before an array's element, and its line.
void JsonWriter::element() {
  if (m_levels.empty() || m_levels.back().object) return;
  Level& level = m_levels.back();
  if (level.lines) {
    m_out += level.count ? ",\n" : "\n";
    indent(m_levels.size());
  } else if (level.count) {
    m_out += m_pretty ? ", " : ",";
  }
  ++level.count;
}

void JsonWriter::open(char bracket, bool object, bool lines) {
  element();
  m_out += bracket;
  m_levels.push_back({object, lines});
}

void JsonWriter::close(char bracket) {
  const Level level = m_levels.back();
  m_levels.pop_back();
  if (level.lines && level.count) {
    m_out += '\n';
    indent(m_levels.size());
  }
  m_out += bracket;
}

void JsonWriter::beginObject() { open('{', true, m_pretty); }
void JsonWriter::endObject() { close('}'); }
void JsonWriter::beginArray(bool structured) { open('[', false, m_pretty && structured); }
void JsonWriter::endArray() { close(']'); }

void JsonWriter::key(std::string_view name) {
  Level& level = m_levels.back();
  if (level.lines) {
    m_out += level.count ? ",\n" : "\n";
    indent(m_levels.size());
  } else if (level.count) {
    m_out += ',';
  }
  ++level.count;
  text(name);
  m_out += m_pretty ? ": " : ":";
}

void JsonWriter::string(std::string_view value) {
  element();
  text(value);
}

void JsonWriter::null() {
  element();
  m_out += "null";
}

// Most texts are printable ASCII with nothing to escape, which the serializer would write as they
// are: written so here at once.
void JsonWriter::text(std::string_view value) {
  if (std::all_of(value.begin(), value.end(), [](char c) { return c >= 0x20 && c < 0x7F && c != '"' && c != '\\'; })) {
    ((m_out += '"') += value) += '"';
    return;
  }
  m_text.get_ref<std::string&>() = value;
  const std::size_t from = m_out.size();
  m_serializer.dump(m_text, false, false, 0);
  EscapeDelAndC1(m_out, from);
}

void JsonWriter::value(const Json& value) {
  if (value.is_object() && !value.empty()) {
    beginObject();
    for (const auto& [name, member] : value.get_ref<const Json::object_t&>()) {
      key(name);
      this->value(member);
    }
    endObject();
  } else if (value.is_array()) {
    beginArray(std::any_of(value.begin(), value.end(), [](const Json& e) { return e.is_structured(); }));
    for (const Json& e : value) this->value(e);
    endArray();
  } else if (value.is_string()) {
    string(value.get_ref<const std::string&>());
  } else {
    element();
    m_serializer.dump(value, false, false, 0);
  }
}

}  // namespace corvane::outputs
