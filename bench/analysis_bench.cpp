// Rating curves and hydraulic jumps on the in-memory form, per shape.
#include <benchmark/benchmark.h>

#include "engine/commands.h"
#include "engine/memoryform.h"
#include "engine/rating.h"

namespace {

using corvane::Box;

struct Case {
  int type;
  const char *width, *n, *slope, *side, *from, *to;
};

// The worked example's trapezoid; 3 ft pipes up to and beyond a full pipe.
constexpr Case kCases[] = {
    {1, "10", "0.013", "0.001", "2", "50", "1000"},
    {2, "3", "0.013", "0.001", "", "1", "60"},
    {3, "3", "0.013", "0.001", "", "1", "60"},
    {4, "3", "0.013", "0.001", "1", "1", "80"},
};

corvane::MemoryForm Form(const Case& c) {
  corvane::MemoryForm form;
  corvane::SelectChannelType(form, c.type);
  form.setBoxText(Box::D, c.width);
  form.setBoxText(Box::RN, c.n);
  form.setBoxText(Box::SO, c.slope);
  form.setBoxText(Box::Slope, c.side);
  return form;
}

void BM_RatingCurve1000(benchmark::State& state) {
  const Case& c = kCases[state.range(0)];
  const corvane::MemoryForm form = Form(c);
  for (auto _ : state) {
    auto out = corvane::ComputeRating(form, c.from, c.to, "1000");
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_RatingCurve1000)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
