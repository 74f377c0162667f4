// SPDX-License-Identifier: GPL-3.0-or-later
// JSON text written as it is made, in the two layouts of JsonText: a profile needs no document in
// memory before its text, which is most of what a single corvane-cli call costs.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace corvane::outputs {

// Keys keep the order they were added in: the documented order of the output.
using Json = nlohmann::ordered_json;

// Writes onto `out`. A value is a string, null, a Json value, or an object or array begun and
// ended; inside an object each value follows its key. Texts are written as valid UTF-8 (a byte
// that is not becomes U+FFFD) with C0, DEL and C1 escaped.
class JsonWriter {
 public:
  JsonWriter(std::string& out, bool pretty);

  void beginObject();
  void key(std::string_view name);
  void endObject();
  // `structured`: the elements are objects or arrays, each on a line of its own when pretty; an
  // array of plain values stays on one line.
  void beginArray(bool structured);
  void endArray();

  void string(std::string_view text);
  void null();
  // A member whose value is a text.
  void member(std::string_view name, std::string_view text) {
    key(name);
    string(text);
  }
  // A whole value, arrays holding arrays or objects laid out as beginArray(true) would.
  void value(const Json& value);

 private:
  struct Level {
    bool object;
    bool lines;
    std::size_t count = 0;
  };
  void element();
  void open(char bracket, bool object, bool lines);
  void close(char bracket);
  void text(std::string_view text);
  void indent(std::size_t levels) { m_out.append(levels * 4, ' '); }

  std::string& m_out;
  bool m_pretty;
  std::vector<Level> m_levels;
  nlohmann::detail::serializer<Json> m_serializer;
  Json m_text = "";
};

// nlohmann writes DEL and the C1 controls (U+0080 to U+009F) as they are, which a terminal takes
// as the start of an escape sequence: in `out` from `from` on, they become \u escapes. The text
// must be valid UTF-8, as the serializer writes it.
void EscapeDelAndC1(std::string& out, std::size_t from);

}  // namespace corvane::outputs
