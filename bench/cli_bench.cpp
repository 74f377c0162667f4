// SPDX-License-Identifier: GPL-3.0-or-later
// corvane-cli's batch in one process: the cost of a case beside ComputeProfile alone, for each
// output format and number of jobs (per case, wall-clock).
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "cli/batch.h"
#include "outputs/profileformats.h"
#include "form/commands.h"
#include "form/memoryform.h"

namespace {

using corvane::cli::BatchFormat;

std::string Cases(int count, bool json) {
  std::string s = json ? "" : "shape,length,discharge,width,n,slope,side\n";
  for (int i = 0; i < count; ++i) {
    const std::string q = std::to_string(100 + i % 900);
    s += json ? "{\"shape\":\"trapezoidal\",\"length\":\"500\",\"discharge\":\"" + q +
                    "\",\"width\":\"10\",\"n\":\"0.013\",\"slope\":\"0.001\",\"side\":\"2\"}\n"
              : "trapezoidal,500," + q + ",10,0.013,0.001,2\n";
  }
  return s;
}

void BM_Batch(benchmark::State& state) {
  const bool json = state.range(0) != 0;
  const int jobs = static_cast<int>(state.range(1));
  constexpr int kCases = 4000;
  const std::string input = Cases(kCases, json);
  std::ofstream out("/dev/null");  // as the program's standard output: no growing buffer
  for (auto _ : state) {
    std::istringstream in(input);
    benchmark::DoNotOptimize(corvane::cli::RunBatch(in, out, json ? BatchFormat::JsonLines : BatchFormat::Csv, jobs));
  }
  state.SetItemsProcessed(state.iterations() * kCases);
}
BENCHMARK(BM_Batch)->ArgNames({"json", "jobs"})->ArgsProduct({{0, 1}, {1, 2, 4, 8}})->UseRealTime()->Unit(benchmark::kMillisecond);

// The compute a batch case makes, on a fresh form: what the batch adds to it is the rest.
void BM_ComputeOnly(benchmark::State& state) {
  for (auto _ : state) {
    corvane::MemoryForm form;
    corvane::SelectChannelType(form, 1);
    const char* texts[7] = {"500", "500", "10", "0.013", "0.001", nullptr, "2"};
    for (int i = 0; i < 7; ++i)
      if (texts[i]) form.setBoxText(corvane::kAllBoxes[i], texts[i]);
    corvane::ComputeProfile(form);
    benchmark::DoNotOptimize(form);
  }
}
BENCHMARK(BM_ComputeOnly);

void BM_CompactJson(benchmark::State& state) {
  corvane::MemoryForm form;
  corvane::SelectChannelType(form, 1);
  const char* texts[7] = {"500", "500", "10", "0.013", "0.001", nullptr, "2"};
  for (int i = 0; i < 7; ++i)
    if (texts[i]) form.setBoxText(corvane::kAllBoxes[i], texts[i]);
  corvane::ComputeProfile(form);
  std::string out;
  for (auto _ : state) {
    out.clear();
    corvane::outputs::AppendShownJson(form, out);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_CompactJson);

}  // namespace

BENCHMARK_MAIN();
