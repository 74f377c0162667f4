// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick of the Python module (bench/python_bench.py): one compute in process as the module
// runs it, the window's choices and boxes typed into a copy of the opened form, on one thread and
// on eight at once.
#include <benchmark/benchmark.h>

#include "outputs/caseinput.h"
#include "form/commands.h"
#include "form/memoryform.h"

namespace {

// The case python_bench.py computes: the worked example's trapezoid.
corvane::outputs::CaseInput WorkedExample() {
  corvane::outputs::CaseInput input;
  input.units = "english";
  input.shape = "trapezoidal";
  const char* boxes[7] = {"500", "500", "10", "0.013", "0.001", nullptr, "2"};
  for (int i = 0; i < 7; ++i)
    if (boxes[i]) input.boxes[static_cast<std::size_t>(i)] = boxes[i];
  return input;
}

void BM_InProcessCompute(benchmark::State& state) {
  static const corvane::MemoryForm opened;
  const corvane::outputs::CaseInput input = WorkedExample();
  corvane::MemoryForm form;
  for (auto _ : state) {
    form = opened;
    corvane::outputs::ApplyCase(form, input);
    corvane::ComputeProfile(form);
    benchmark::DoNotOptimize(form.cellView(1, 0));
  }
  state.SetItemsProcessed(state.iterations());
  if (!form.messages().empty()) state.SkipWithError("the compute showed a message");
}
BENCHMARK(BM_InProcessCompute)->Threads(1)->Threads(8)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
