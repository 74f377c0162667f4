// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis of a profile beside the compute command that makes it: both on the in-memory
// form, per shape; the analysis is to add at most a tenth to the compute.
#include <benchmark/benchmark.h>

#include "engine/analysis.h"
#include "form/commands.h"
#include "form/memoryform.h"
#include "form/viewanalyses.h"

namespace {

struct Case {
  int type;
  const char *length, *discharge, *width, *n, *slope, *control, *side;
};

// The worked example for the trapezoid; pipes of 3 ft carrying 20 cfs for the round shapes.
constexpr Case kCases[] = {
    {1, "500", "500", "10", "0.013", "0.001", "", "2"},
    {2, "500", "20", "3", "0.013", "0.001", "", ""},
    {3, "500", "20", "3", "0.013", "0.001", "", ""},
    {4, "500", "20", "3", "0.013", "0.001", "", "1"},
};

void Type(corvane::MemoryForm& form, const Case& c) {
  const char* texts[] = {c.length, c.discharge, c.width, c.n, c.slope, c.control, c.side};
  for (int i = 0; i < 7; ++i) form.setBoxText(corvane::kAllBoxes[i], texts[i]);
}

template <bool kAnalyse>
void BM_Compute(benchmark::State& state) {
  const Case& c = kCases[state.range(0)];
  corvane::MemoryForm form;
  corvane::SelectChannelType(form, c.type);
  for (auto _ : state) {
    state.PauseTiming();
    Type(form, c);
    state.ResumeTiming();
    corvane::ComputeProfile(form);
    if constexpr (kAnalyse) {
      auto analysis = corvane::AnalyseProfile(form);
      benchmark::DoNotOptimize(analysis);
    }
    benchmark::DoNotOptimize(form.cellText(1, 0));
  }
  if (!form.messages().empty() || !corvane::AnalyseProfile(form)) state.SkipWithError("no profile");
}
BENCHMARK(BM_Compute<false>)->Name("ComputeProfile")->DenseRange(0, 3)->ArgName("shape");
BENCHMARK(BM_Compute<true>)->Name("ComputeProfile+AnalyseProfile")->DenseRange(0, 3)->ArgName("shape");

// The analysis alone, on a profile already shown.
void BM_AnalyseProfile(benchmark::State& state) {
  const Case& c = kCases[state.range(0)];
  corvane::MemoryForm form;
  corvane::SelectChannelType(form, c.type);
  Type(form, c);
  corvane::ComputeProfile(form);
  for (auto _ : state) {
    auto analysis = corvane::AnalyseProfile(form);
    benchmark::DoNotOptimize(analysis);
  }
}
BENCHMARK(BM_AnalyseProfile)->DenseRange(0, 3)->ArgName("shape");

// Reading the cells the analysis needs through the view's copies, nothing else: what a view other
// than the in-memory form costs it at least.
void BM_ReadCells(benchmark::State& state) {
  corvane::MemoryForm form;
  corvane::SelectChannelType(form, 1);
  Type(form, kCases[0]);
  corvane::ComputeProfile(form);
  for (auto _ : state) {
    std::size_t n = 0;
    for (int r = 1; r < 50; ++r) {
      const std::string d = form.cellText(r, 0);
      if (d.empty()) break;
      for (int c : {1, 3, 4, 5}) n += form.cellText(r, c).size();
    }
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_ReadCells);

}  // namespace

BENCHMARK_MAIN();
