// SPDX-License-Identifier: GPL-3.0-or-later
// Many computations in one run: one case a line in, one result a line out.
#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>

namespace corvane::cli {

enum class BatchFormat { Csv, JsonLines };

// Fills the buffer with the next bytes of the input: their count, 0 at its end, -1 on a failure
// (errno tells which).
using ByteReader = std::function<std::ptrdiff_t(char* buffer, std::size_t size)>;

// A line longer than this (without its line end) is not read into memory.
inline constexpr std::size_t kMaxBatchLine = std::size_t{1} << 20;

// Cases are JSON objects (one a line, with the compute options as keys) or CSV lines under a
// heading line naming those options. A bad line, a line longer than kMaxBatchLine among them,
// gets an error record of its own and the batch goes on. The cases are computed on `jobs`
// threads; the records come out in the order of the lines, the same bytes whatever `jobs` is.
// Memory is bounded by a window of lines in flight, however long the input.
// Returns 0 when every case ran without a message, 1 otherwise, 2 when reading the input failed
// (after the records of the lines read before; the failure is on err, naming inputName).
int RunBatch(const ByteReader& read, std::ostream& out, std::ostream& err, BatchFormat format, int jobs,
             const std::string& inputName);

// The same over a stream, for callers that hold the input in memory.
int RunBatch(std::istream& in, std::ostream& out, BatchFormat format, int jobs = 1);

}  // namespace corvane::cli
