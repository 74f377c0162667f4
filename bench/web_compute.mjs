#!/usr/bin/env node
// SPDX-License-Identifier: GPL-3.0-or-later
// A compute in the WebAssembly build beside the same compute natively, in one run: the page's
// Session.compute of the worked example, and corvane-cli's compute --format json in-process.
// Medians of 15 repetitions taken in turn, each a timed loop of about 0.2 s.
//   node bench/web_compute.mjs [NATIVE_BENCH]   (default build/dev/bench/bench_web;
//                                                the module: CORVANE_WEB_BUILD or build/web/web)
import { spawnSync } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { loadCorvane } from '../web/module.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const nativeBench = process.argv[2] || path.join(here, '..', 'build', 'dev', 'bench', 'bench_web');
const repetitions = 15;

const median = (values) => {
  const v = [...values].sort((a, b) => a - b);
  return v.length % 2 ? v[(v.length - 1) / 2] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2;
};

// Microseconds per call of fn over a loop of about 0.2 s.
function timeOnce(fn, loop) {
  const t0 = performance.now();
  for (let i = 0; i < loop; i++) fn();
  return ((performance.now() - t0) * 1000) / loop;
}
function loopFor(fn) {
  const start = performance.now();
  let n = 0;
  while (performance.now() - start < 50) fn(), n++;
  return Math.max(1, n * 4);
}

// Microseconds per call natively: one repetition of each benchmark.
function nativeOnce() {
  const run = spawnSync(nativeBench, ['--benchmark_format=json', '--benchmark_min_time=0.2'], { encoding: 'utf8' });
  if (run.status !== 0) {
    console.error(`${nativeBench}: ${run.error ? run.error.message : run.stderr}`);
    process.exit(2);
  }
  const times = {};
  for (const b of JSON.parse(run.stdout).benchmarks) times[b.name] = b.real_time / (b.time_unit === 'ns' ? 1000 : 1);
  return times;
}

const corvane = await loadCorvane();
const session = new corvane.Session();
session.selectChannelType('trapezoidal');
for (const [box, text] of [['txtXL', '500'], ['txtQ', '500'], ['txtD', '10'], ['txtRN', '0.013'], ['txtSO', '0.001'],
                           ['txtSlope', '2']])
  session.setBoxText(box, text);
const args = ['compute', '--shape', 'trapezoidal', '--length', '500', '--discharge', '500', '--width', '10', '--n',
              '0.013', '--slope', '0.001', '--side', '2', '--format', 'json'];
const operations = {
  BM_SessionCompute: () => {
    session.setBoxText('txtYCont', '');
    session.compute();
    session.labelText('lblNormalDepth');
  },
  BM_CliCompute: () => corvane.runCli(args),
};
const loops = Object.fromEntries(Object.entries(operations).map(([name, fn]) => [name, loopFor(fn)]));

// Native and WebAssembly repetitions in turn, so that both see the same load of the machine.
const samples = { native: {}, wasm: {} };
for (let r = 0; r < repetitions; r++) {
  for (const [name, t] of Object.entries(nativeOnce())) (samples.native[name] ??= []).push(t);
  for (const [name, fn] of Object.entries(operations)) (samples.wasm[name] ??= []).push(timeOnce(fn, loops[name]));
}
session.delete();

console.log('median microseconds per call    native    wasm  wasm/native');
for (const [name, what] of [['BM_SessionCompute', 'Session compute (worked example)'],
                            ['BM_CliCompute', 'corvane-cli compute --format json']]) {
  const native = median(samples.native[name]), wasm = median(samples.wasm[name]);
  console.log(`${what.padEnd(34)}${native.toFixed(1).padStart(7)}${wasm.toFixed(1).padStart(8)}${(wasm / native).toFixed(2).padStart(9)}`);
}
