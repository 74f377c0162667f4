// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/crossingfile.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/charconv.h"

namespace corvane {

std::string CrossingFileText(const CulvertTexts& texts) {
  nlohmann::ordered_json crossing = nlohmann::ordered_json::object();
  // In the order of the keys, whatever order the texts were given in.
  for (std::string_view key : kCulvertKeys)
    if (texts.has(key)) crossing[std::string(key)] = std::string(texts.get(key));
  const nlohmann::ordered_json file{
      {"format", kCrossingFormat}, {"version", kCrossingVersion}, {"crossing", std::move(crossing)}};
  return file.dump(4, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

CrossingReading ReadCrossingFileText(std::string_view bytes) {
  CrossingReading out;
  if (bytes.size() > kMaxCrossingFileSize) return {{}, "larger than a crossing file"};
  const nlohmann::ordered_json file = nlohmann::ordered_json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (file.is_discarded() || !file.is_object()) return {{}, "not a crossing file (no JSON object)"};
  const auto format = file.find("format");
  if (format == file.end() || *format != kCrossingFormat) return {{}, "not a crossing file (no \"format\": \"corvane-crossing\")"};
  const auto version = file.find("version");
  if (version == file.end() || !version->is_number_integer()) return {{}, "a crossing file without its version"};
  if (version->get<long long>() > kCrossingVersion || version->get<long long>() < 1)
    return {{}, "a crossing file of version " + version->dump() + ", which this program does not read"};
  const auto crossing = file.find("crossing");
  if (crossing == file.end() || !crossing->is_object()) return {{}, "a crossing file without its \"crossing\""};
  for (auto it = crossing->begin(); it != crossing->end(); ++it) {
    const std::string& key = it.key();
    const nlohmann::ordered_json& v = it.value();
    std::string text;
    if (v.is_string()) text = v.get<std::string>();
    else if (v.is_number_integer()) text = v.dump();
    else if (v.is_number()) text = PlainNumber(v.get<double>());
    else if (v.is_boolean() && key == "credit-exit-velocity") text = v.get<bool>() ? "true" : "false";
    else if (key.starts_with("x-")) continue;
    else return {{}, "the value of \"" + key + "\" is neither a text nor a number"};
    if (key.starts_with("x-")) continue;
    if (!out.texts.set(key, std::move(text))) return {{}, "\"" + key + "\" is no box of a crossing"};
  }
  return out;
}

CrossingReading ReadCrossingFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {{}, std::strerror(errno)};
  std::string bytes;
  char buffer[64 * 1024];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (bytes.size() > kMaxCrossingFileSize) return {{}, "larger than a crossing file"};
  }
  if (in.bad()) return {{}, std::strerror(errno ? errno : EIO)};
  return ReadCrossingFileText(bytes);
}

}  // namespace corvane
