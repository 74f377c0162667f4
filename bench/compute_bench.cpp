// SPDX-License-Identifier: GPL-3.0-or-later
// One whole compute command on the in-memory form per shape, and the bare drivers.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "form/commands.h"
#include "form/display.h"
#include "form/grid.h"
#include "form/memoryform.h"
#include "engine/profile.h"

// Counts heap allocations, so the bare drivers can show that they make none.
std::atomic<long> g_allocations{0};

void* operator new(std::size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// GCC cannot see that these pair with the operator new above.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using corvane::Box;

// Reports the allocations per iteration of the timed loop.
class AllocationCounter {
 public:
  explicit AllocationCounter(benchmark::State& state) : m_state(state), m_start(g_allocations) {}
  ~AllocationCounter() {
    m_state.counters["allocs/iter"] = benchmark::Counter(
        static_cast<double>(g_allocations - m_start), benchmark::Counter::kAvgIterations);
  }

 private:
  benchmark::State& m_state;
  long m_start;
};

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

void BM_ComputeProfile(benchmark::State& state) {
  const Case& c = kCases[state.range(0)];
  corvane::MemoryForm form;
  corvane::SelectChannelType(form, c.type);
  const char* texts[] = {c.length, c.discharge, c.width, c.n, c.slope, c.control, c.side};
  for (auto _ : state) {
    // Putting the texts back is timed: pausing the timer would cost more than it does (an unchanged
    // text is no change, and only the control-depth box was written by the last compute).
    for (int i = 0; i < 7; ++i) form.setBoxText(corvane::kAllBoxes[i], texts[i]);
    corvane::ComputeProfile(form);
    benchmark::DoNotOptimize(form.cellText(1, 0));
  }
  if (!form.messages().empty()) state.SkipWithError("the compute showed a message");
}
BENCHMARK(BM_ComputeProfile)->DenseRange(0, 3)->ArgName("shape");

// The parts of a compute around the driver: emptying the grid and showing a result.
void BM_ClearAndShow(benchmark::State& state) {
  corvane::MemoryForm form;
  corvane::SelectChannelType(form, 1);
  float control = 0.0f;
  const auto r = corvane::TrapProfile(corvane::UnitSystem::English, 500, 10, 0.013f, 0.001f, 500, control, 2);
  for (auto _ : state) {
    if (state.range(0) != 1) corvane::ClearResultsGrid(form);
    if (state.range(0) != 0) corvane::ShowProfileResult(form, r);
    benchmark::DoNotOptimize(form.cellText(1, 0));
  }
}
BENCHMARK(BM_ClearAndShow)->DenseRange(0, 2)->ArgName("clear/show/both");

void BM_TrapProfile(benchmark::State& state) {
  AllocationCounter count(state);
  for (auto _ : state) {
    float control = 0.0f;
    auto r = corvane::TrapProfile(corvane::UnitSystem::English, 500, 10, 0.013f, 0.001f, 500, control, 2);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_TrapProfile);

void BM_CircProfile(benchmark::State& state) {
  AllocationCounter count(state);
  for (auto _ : state) {
    float control = 0.0f;
    auto r = corvane::CircProfile(corvane::UnitSystem::English, 500, 3, 0.013f, 0.001f, 20, control);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_CircProfile);

void BM_UProfile(benchmark::State& state) {
  AllocationCounter count(state);
  for (auto _ : state) {
    float control = 0.0f;
    auto r = corvane::UProfile(corvane::UnitSystem::English, 500, 3, 0.013f, 0.001f, 20, control);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_UProfile);

void BM_ElongProfile(benchmark::State& state) {
  AllocationCounter count(state);
  for (auto _ : state) {
    float control = 0.0f;
    auto r = corvane::ElongProfile(corvane::UnitSystem::English, 500, 3, 0.013f, 0.001f, 20, control, 1.0);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_ElongProfile);

}  // namespace

BENCHMARK_MAIN();
