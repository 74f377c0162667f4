// SPDX-License-Identifier: GPL-3.0-or-later
// The web edition's operations natively, the yardstick bench/web_compute.mjs sets the
// WebAssembly build beside: a compute on a page's session, and corvane-cli's compute in-process.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "web/session.h"

namespace {

void BM_SessionCompute(benchmark::State& state) {
  corvane::web::Session session;
  session.selectChannelType("trapezoidal");
  for (auto [box, text] : {std::pair{"txtXL", "500"}, {"txtQ", "500"}, {"txtD", "10"}, {"txtRN", "0.013"},
                           {"txtSO", "0.001"}, {"txtSlope", "2"}})
    session.setBoxText(box, text);
  for (auto _ : state) {
    session.setBoxText("txtYCont", "");  // the control depth the compute wrote, as a user clears it
    session.compute();
    benchmark::DoNotOptimize(session.labelText("lblNormalDepth"));
  }
}
BENCHMARK(BM_SessionCompute);

void BM_CliCompute(benchmark::State& state) {
  const std::vector<std::string> args = {"compute", "--shape", "trapezoidal", "--length", "500", "--discharge", "500",
                                         "--width", "10", "--n", "0.013", "--slope", "0.001", "--side", "2",
                                         "--format", "json"};
  for (auto _ : state) benchmark::DoNotOptimize(corvane::web::RunCli(args, "").out);
}
BENCHMARK(BM_CliCompute);

}  // namespace

BENCHMARK_MAIN();
