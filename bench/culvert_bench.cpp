// SPDX-License-Identifier: GPL-3.0-or-later
// One crossing at one discharge, and a performance table of 50 discharges with the road
// overtopping (bench/culvert_batch.sh times the batch on several cores).
#include <benchmark/benchmark.h>

#include "engine/culvert.h"

namespace {

using namespace corvane;

CulvertInputs Crossing() {
  CulvertInputs in;
  in.diameter = 4;
  in.n = 0.012;
  in.length = 200;
  in.inletInvert = 100;
  in.outletInvert = 99;
  in.designDischarge = 100;
  in.tailwater = TailwaterKind::Channel;
  in.channel = {10, 2, 0.03, 0.002};
  return in;
}

void OneDischarge(benchmark::State& state) {
  const CulvertInputs in = Crossing();
  for (auto _ : state) benchmark::DoNotOptimize(ComputeCulvert(in));
}
BENCHMARK(OneDischarge)->Unit(benchmark::kMicrosecond);

void FiftyDischargesOvertopping(benchmark::State& state) {
  CulvertInputs in = Crossing();
  in.from = 10;
  in.to = 400;
  in.steps = 49;
  in.designDischarge = 10;
  in.roadway = Roadway{106, 60, 3.0};
  std::size_t overtopped = 0;
  for (auto _ : state) {
    const CulvertResult r = ComputeCulvert(in);
    overtopped = 0;
    for (const CulvertRow& row : r.rows) overtopped += row.roadDischarge > 0;
    benchmark::DoNotOptimize(r);
  }
  state.counters["overtopped"] = static_cast<double>(overtopped);
}
BENCHMARK(FiftyDischargesOvertopping)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
