// SPDX-License-Identifier: GPL-3.0-or-later
// Rating curves and hydraulic jumps on the in-memory form, per shape.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "form/commands.h"
#include "form/memoryform.h"
#include "engine/jump.h"
#include "engine/rating.h"
#include "form/viewanalyses.h"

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

// The yardstick beside it: the same 1001 discharges through the compute command, one after the
// other, as a user would get the depths without a rating curve.
void BM_Compute1001Discharges(benchmark::State& state) {
  const Case& c = kCases[state.range(0)];
  corvane::MemoryForm form = Form(c);
  form.setBoxText(Box::XL, "500");
  const double from = std::stod(c.from), to = std::stod(c.to);
  std::vector<std::string> texts;
  for (int i = 0; i <= 1000; ++i) texts.push_back(corvane::DischargeText(corvane::RatingDischarge(from, to, 1000, i)));
  for (auto _ : state) {
    for (const std::string& q : texts) {
      form.setBoxText(Box::Q, q);
      form.setBoxText(Box::YCont, "");
      corvane::ComputeProfile(form);
    }
    benchmark::DoNotOptimize(form);
  }
}
BENCHMARK(BM_Compute1001Discharges)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

struct JumpCase {
  int type;
  const char *length, *discharge, *width, *slope, *side, *upstream, *downstream;
};

// A jump in each shape on a mild slope, and one on a steep slope below its tailwater.
constexpr JumpCase kJumps[] = {
    {1, "500", "500", "10", "0.001", "2", "1.5", "4.6"}, {2, "200", "20", "3", "0.001", "", "0.6", "2.3"},
    {3, "300", "40", "3", "0.001", "", "0.7", "2.6"},    {4, "300", "40", "3", "0.001", "1", "0.7", "2.8"},
    {1, "300", "200", "10", "0.01", "0", "0.9", "4.0"},
};

void BM_HydraulicJump(benchmark::State& state) {
  const JumpCase& c = kJumps[state.range(0)];
  corvane::MemoryForm form;
  corvane::SelectChannelType(form, c.type);
  const std::pair<Box, const char*> boxes[] = {{Box::XL, c.length}, {Box::Q, c.discharge}, {Box::D, c.width},
                                               {Box::RN, "0.013"},  {Box::SO, c.slope},    {Box::Slope, c.side}};
  for (auto [box, text] : boxes) form.setBoxText(box, text);
  for (auto _ : state) {
    auto out = corvane::LocateJump(form, c.upstream, c.downstream);
    if (!out.jump) state.SkipWithError("no jump");
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_HydraulicJump)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// The yardstick beside it: one compute command on the same channel.
void BM_OneCompute(benchmark::State& state) {
  const JumpCase& c = kJumps[state.range(0)];
  corvane::MemoryForm form;
  corvane::SelectChannelType(form, c.type);
  const std::pair<Box, const char*> boxes[] = {{Box::XL, c.length}, {Box::Q, c.discharge}, {Box::D, c.width},
                                               {Box::RN, "0.013"},  {Box::SO, c.slope},    {Box::Slope, c.side}};
  for (auto [box, text] : boxes) form.setBoxText(box, text);
  for (auto _ : state) {
    form.setBoxText(Box::YCont, c.downstream);
    corvane::ComputeProfile(form);
    benchmark::DoNotOptimize(form);
  }
}
BENCHMARK(BM_OneCompute)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
