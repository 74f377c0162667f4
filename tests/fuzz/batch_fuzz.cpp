// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target of corvane-cli's batch: any bytes as cases. The batch never fails on them,
// every JSON record is one valid object, and two jobs write the very bytes one job writes.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "cli/batch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using corvane::cli::BatchFormat;
  const std::string input(reinterpret_cast<const char*>(data), size);
  for (const BatchFormat format : {BatchFormat::JsonLines, BatchFormat::Csv}) {
    std::string outputs[2];
    for (int jobs : {1, 2}) {
      std::istringstream in(input);
      std::ostringstream out;
      const int status = corvane::cli::RunBatch(in, out, format, jobs);
      if (status != 0 && status != 1) std::abort();
      outputs[jobs - 1] = out.str();
    }
    if (outputs[0] != outputs[1]) std::abort();
    if (format != BatchFormat::JsonLines) continue;
    std::istringstream records(outputs[0]);
    for (std::string line; std::getline(records, line);) {
      const nlohmann::json record = nlohmann::json::parse(line, nullptr, false);
      if (!record.is_object() || !(record.contains("line") || record.contains("units"))) std::abort();
    }
  }
  return 0;
}
