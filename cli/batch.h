// Many computations in one run: one case a line in, one result a line out.
#pragma once

#include <iosfwd>

namespace corvane::cli {

enum class BatchFormat { Csv, JsonLines };

// Cases are JSON objects (one a line, with the compute options as keys) or CSV lines under a
// heading line naming those options. A bad line gets an error record of its own and the batch
// goes on. Returns 0 when every case ran without a message, 1 otherwise.
int RunBatch(std::istream& in, std::ostream& out, BatchFormat format);

}  // namespace corvane::cli
