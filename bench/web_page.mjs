// SPDX-License-Identifier: GPL-3.0-or-later
// The page's figures in headless chromium on localhost, in one run, each beside its yardstick:
//   - a compute in the page (Compute pressed: the engine's compute and the window's texts shown)
//     beside the same compute in corvane-cli's own process (a batch of the same case, its start
//     taken off);
//   - navigation to a page ready to compute, on a first visit and on a visit served by the
//     service worker;
//   - the bytes the server sends on a first visit, the service worker's fetches included, and the
//     time to a page ready to compute on a slow link;
//   - the JavaScript heap and the module's memory before and after 10,000 computes in one page.
//   node bench/web_page.mjs NATIVE_CORVANE_CLI [SITE_DIR]      (medians; CORVANE_BENCH_RUNS)
// Where bench_web is built (build/dev/bench), its in-process figures stand beside: the native
// Session's compute and corvane-cli's compute --format json run in its own process.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.dirname(here);
const [native, siteArg] = process.argv.slice(2);
if (!native) {
  console.error('usage: node bench/web_page.mjs NATIVE_CORVANE_CLI [SITE_DIR]');
  process.exit(2);
}
const site = path.resolve(siteArg ?? path.join(root, 'build', 'web', 'site'));
const require = createRequire(path.join(root, 'web', 'package.json'));
const { chromium } = require('playwright-core');
const { serveSite } = await import(path.join(root, 'web', 'page', 'serve.mjs'));
const runs = Number(process.env.CORVANE_BENCH_RUNS ?? 15);
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2; };
const ms = (x) => `${x.toFixed(3)} ms`;

const worked = { shape: 'trapezoidal', length: '500', discharge: '500', width: '10', n: '0.013', slope: '0.001', side: '2' };

// corvane-cli's in-process compute: a batch of N cases less a batch of one, per case.
function nativeCompute() {
  const line = JSON.stringify(worked) + '\n';
  const time = (n) => {
    const input = line.repeat(n);
    const t0 = process.hrtime.bigint();
    const run = spawnSync(native, ['batch', '--jobs', '1', '--format', 'jsonl', '-'], { input, maxBuffer: 1 << 30 });
    if (run.status !== 0) throw new Error(`corvane-cli batch: status ${run.status}`);
    return Number(process.hrtime.bigint() - t0) / 1e6;
  };
  const n = 5000;
  const perCase = [];
  for (let i = 0; i < Math.max(5, Math.floor(runs / 2)); ++i) perCase.push((time(n) - time(1)) / (n - 1));
  return median(perCase);
}

// The native Session's compute and corvane-cli's in-process compute, medians of repetitions.
function nativeBench() {
  const bench = path.join(root, 'build', 'dev', 'bench', 'bench_web');
  if (!fs.existsSync(bench)) return null;
  const run = spawnSync(bench, ['--benchmark_format=json', '--benchmark_min_time=0.2', '--benchmark_repetitions=5',
                                '--benchmark_report_aggregates_only=true'], { encoding: 'utf8' });
  if (run.status !== 0) return null;
  const found = {};
  for (const b of JSON.parse(run.stdout).benchmarks)
    if (b.aggregate_name === 'median') found[b.run_name] = b.real_time / 1e6;  // ns -> ms
  return { session: found.BM_SessionCompute, cli: found.BM_CliCompute };
}

const server = await serveSite(site);
const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--disable-background-networking', '--disable-component-update', '--no-first-run', '--enable-precise-memory-info'],
});

async function typeWorked(page) {
  await page.evaluate((w) => {
    document.querySelector('#mnuChannelType1').click();
    const boxes = { txtXL: w.length, txtQ: w.discharge, txtD: w.width, txtRN: w.n, txtSO: w.slope, txtSlope: w.side };
    for (const [id, text] of Object.entries(boxes)) {
      const box = document.getElementById(id);
      box.value = text;
      box.dispatchEvent(new Event('input'));
    }
  }, worked);
}

// Navigation: from the request to the page's being ready to compute (the module compiled, the
// window shown), as the page's own clock has it.
async function navigation(warm) {
  const times = [];
  const context = await browser.newContext();
  if (warm) {
    const page = await context.newPage();
    await page.goto(server.url);
    await page.waitForSelector('body[data-ready]');
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.close();
  }
  for (let i = 0; i < runs; ++i) {
    const c = warm ? context : await browser.newContext();
    const page = await c.newPage();
    await page.goto(server.url);
    await page.waitForSelector('body[data-ready]');
    times.push(await page.evaluate(() => performance.getEntriesByName('corvane-ready')[0].startTime));
    await page.close();
    if (!warm) await c.close();
  }
  await context.close();
  return median(times);
}

// Everything a first visit fetches, the service worker's fetches included, as the server sent
// it (compressed as the browser asked; a 304 sends no body), and the requests it took.
async function transfer() {
  const context = await browser.newContext();
  const page = await context.newPage();
  sentBefore(server.sent);
  await page.goto(server.url);
  await page.waitForSelector('body[data-ready]');
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForTimeout(500);
  await context.close();
  const files = server.sent.files.slice(mark.files);
  return { bytes: server.sent.bytes - mark.bytes, requests: files.length, files: new Set(files).size };
}
const mark = { bytes: 0, files: 0 };
function sentBefore(sent) {
  mark.bytes = sent.bytes;
  mark.files = sent.files.length;
}

// A first visit on a slow link (1.6 Mb/s down, 150 ms round trip): when the form is painted and
// when it is ready to compute, by the page's clock.
async function throttled() {
  const painted = [], ready = [];
  for (let i = 0; i < Math.max(3, Math.floor(runs / 3)); ++i) {
    const context = await browser.newContext();
    const page = await context.newPage();
    const link = await context.newCDPSession(page);
    await link.send('Network.enable');
    await link.send('Network.emulateNetworkConditions', { offline: false, latency: 150, downloadThroughput: 200_000, uploadThroughput: 100_000 });
    await page.goto(server.url);
    await page.waitForSelector('body[data-ready]', { timeout: 60_000 });
    const t = await page.evaluate(() => ({ paint: performance.getEntriesByName('first-contentful-paint')[0]?.startTime ?? NaN,
                                           ready: performance.getEntriesByName('corvane-ready')[0].startTime }));
    painted.push(t.paint);
    ready.push(t.ready);
    await context.close();
  }
  return { painted: median(painted), ready: median(ready) };
}

async function pageComputes(count) {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(server.url);
  await page.waitForSelector('body[data-ready]');
  await typeWorked(page);
  const memory = () => page.evaluate(async () => {
    await new Promise((r) => setTimeout(r, 50));
    return { heap: performance.memory.usedJSHeapSize, wasm: window.corvaneMemory() };
  });
  const client = await context.newCDPSession(page);
  const collect = () => client.send('HeapProfiler.collectGarbage');
  // A first round settles the page's caches and the module's heap.
  await page.evaluate(() => { for (let i = 0; i < 200; ++i) document.getElementById('cmdCompute').click(); });
  await collect();
  const before = await memory();
  // In batches, each timed whole: a median of per-batch means, whatever the clock's grain.
  const times = await page.evaluate((n) => {
    const control = document.getElementById('txtYCont');
    const button = document.getElementById('cmdCompute');
    const whole = [], engine = [], around = [];
    const batch = 500;
    for (let done = 0; done < n; done += batch) {
      performance.clearMeasures();
      const t0 = performance.now();
      for (let i = 0; i < batch; ++i) {
        // The control depth empty each time, as in the batch: the compute writes the one it used.
        control.value = '';
        control.dispatchEvent(new Event('input'));
        button.click();
      }
      whole.push(performance.getEntriesByName('corvane-compute').reduce((sum, e) => sum + e.duration, 0) / batch);
      around.push((performance.now() - t0) / batch);
      engine.push(performance.getEntriesByName('corvane-engine-compute').reduce((sum, e) => sum + e.duration, 0) / batch);
    }
    return { whole, engine, around, crossOriginIsolated };
  }, count);
  await collect();
  const after = await memory();
  const rows = await page.$$eval('#grdFlowData tbody tr', (r) => r.length);
  await context.close();
  return { compute: median(times.whole), engine: median(times.engine), around: median(times.around), isolated: times.crossOriginIsolated, before, after, rows };
}

const nativeTime = nativeCompute();
const inProcess = nativeBench();
const inPage = await pageComputes(10_000);
const cold = await navigation(false);
const warm = await navigation(true);
const sent = await transfer();
const slow = await throttled();
await browser.close();
await server.close();

const kB = (b) => `${(b / 1024).toFixed(1)} kB`;
console.log(`compute, worked example (${inPage.rows} rows), medians of batches (10,000 in one page; clock to the microsecond: ${inPage.isolated}):`);
console.log(`  in the page: the engine's compute            ${ms(inPage.engine)}`);
console.log(`  in the page: Compute pressed, texts shown    ${ms(inPage.compute)}`);
console.log(`  in the page: with typing the control depth  ${ms(inPage.around)}`);
console.log(`  corvane-cli batch, one job, per case         ${ms(nativeTime)}`);
if (inProcess) {
  console.log(`  native Session compute (bench_web)           ${ms(inProcess.session)}`);
  console.log(`  corvane-cli compute --format json, in-process (bench_web)  ${ms(inProcess.cli)}`);
  console.log(`  ratio, the page's Compute / corvane-cli's in-process compute  ${(inPage.compute / inProcess.cli).toFixed(2)} (goal: at most 2)`);
  console.log(`  ratio, the engine in the page / the native Session            ${(inPage.engine / inProcess.session).toFixed(2)}`);
}
console.log(`  ratio, the page's Compute / a batch case                      ${(inPage.compute / nativeTime).toFixed(2)}`);
console.log(`navigation to a page ready to compute, median of ${runs}:`);
console.log(`  first visit                                  ${ms(cold)} (goal: at most 150 ms)`);
console.log(`  served by the service worker                 ${ms(warm)}`);
console.log(`  first visit at 1.6 Mb/s, 150 ms round trip: painted ${ms(slow.painted)}, ready ${ms(slow.ready)} (goal: at most 1500 ms)`);
console.log(`transfer of a first visit with the service worker's fetches: ${kB(sent.bytes)} on the wire, ${sent.requests} requests for ${sent.files} files (goal: at most 400 kB)`);
console.log('memory over 10,000 computes in one page:');
console.log(`  JavaScript heap   ${kB(inPage.before.heap)} -> ${kB(inPage.after.heap)}`);
console.log(`  module memory     ${kB(inPage.before.wasm)} -> ${kB(inPage.after.wasm)}`);
