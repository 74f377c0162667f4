// SPDX-License-Identifier: GPL-3.0-or-later
// The web edition's corvane-cli against the native one on a generated table of cases: every shape
// in both unit systems, the messages, the profile files and their reopening. Standard output,
// standard error, exit status and written files must be the same bytes.
//   node web_cli_test.mjs NATIVE_CORVANE_CLI DATA_DIR   (CORVANE_WEB_BUILD: the module's folder)
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const [native, dataDir] = process.argv.slice(2);
const entry = path.join(here, '..', 'web', 'corvane-cli.mjs');
const { loadCorvane, moduleFolder, mountHostFiles } = await import(path.join(here, '..', 'web', 'module.mjs'));
if (!fs.existsSync(path.join(moduleFolder(), 'corvane.wasm'))) {
  console.log(`SKIP: no web build in ${moduleFolder()}`);
  process.exit(77);
}
// The entry run as a program below finds the same module from any folder.
process.env.CORVANE_WEB_BUILD = moduleFolder();
const corvane = await loadCorvane();
mountHostFiles(corvane);
const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'corvane-web-'));
process.on('exit', () => fs.rmSync(tmp, { recursive: true, force: true }));
corvane.FS.chdir(tmp);

// Per shape and unit system: length, discharge, size, n, side; then the slopes and discharges
// that lead to each kind of profile (mild, steep, adverse, horizontal) and the control row.
const channels = {
  english: {
    trapezoidal: ['500', '500', '10', '0.013', '2'],
    circular: ['300', '40', '3', '0.013', ''],
    ushaped: ['300', '40', '3', '0.015', ''],
    elongated: ['300', '60', '3', '0.013', '1.5'],
  },
  si: {
    trapezoidal: ['150', '14', '3', '0.013', '2'],
    circular: ['100', '1.1', '0.9', '0.013', ''],
    ushaped: ['100', '1.1', '0.9', '0.015', ''],
    elongated: ['100', '1.7', '0.9', '0.013', '0.45'],
  },
};
const slopes = ['0.001', '0.02', '-0.001', '0'];
const dischargeScales = [0.1, 1, 3];
const boxOptions = ['--length', '--discharge', '--width', '--n', '--side'];

function computeArgs(units, shape, values, extra = []) {
  const args = ['compute', '--units', units, '--shape', shape];
  values.forEach((v, i) => v !== '' && args.push(boxOptions[i], v));
  return args.concat(extra);
}

const cases = [];
for (const [units, shapes] of Object.entries(channels)) {
  for (const [shape, base] of Object.entries(shapes)) {
    for (const slope of slopes) {
      for (const scale of dischargeScales) {
        const values = [...base];
        values[1] = String(Number((Number(base[1]) * scale).toPrecision(4)));
        for (const format of ['text', 'json', 'csv', 'flo'])
          cases.push(computeArgs(units, shape, values, ['--slope', slope, '--format', format]));
      }
    }
    // A control depth typed in, on either side of critical.
    for (const control of ['0.2', '2.5'])
      cases.push(computeArgs(units, shape, base, ['--slope', '0.001', '--control', control, '--format', 'json']));
    // Messages: a letter, a box left empty, a number out of range.
    cases.push(computeArgs(units, shape, ['5x', ...base.slice(1)], ['--slope', '0.001', '--format', 'json']));
    cases.push(computeArgs(units, shape, [base[0], '', ...base.slice(2)], ['--slope', '0.001', '--format', 'text']));
    cases.push(computeArgs(units, shape, [...base.slice(0, 3), '-0.013', base[4]], ['--slope', '0.001']));
    cases.push(computeArgs(units, shape, base, ['--slope', '0.001', '--title', 'Culvert "B" ü', '--format', 'flo']));
    // The rating curve and the jump of the same channel.
    for (const format of ['text', 'json', 'csv'])
      cases.push(['rating', '--units', units, '--shape', shape, '--width', base[2], '--n', base[3], '--slope', '0.001',
                  ...(base[4] ? ['--side', base[4]] : []), '--from', base[1], '--to', String(Number(base[1]) * 4),
                  '--steps', '7', '--format', format]);
    for (const [up, down] of [['0.3', '2.4'], ['0.1', '9'], ['2', '0.5']])
      for (const format of ['text', 'json'])
        cases.push(['jump', '--units', units, '--shape', shape, ...computeArgs(units, shape, base).slice(5),
                    '--slope', '0.001', '--upstream', up, '--downstream', down, '--format', format]);
  }
}
// Usage errors and the old forms of the command line.
cases.push(['compute', '--bogus'], ['--format', 'json', 'compute', '-length', '500'], ['nothing'], [], ['--version'],
           ['--help'], ['rating', '--format', 'flo'], ['compute', '--title', 'a\tb'], ['compute', '--format', 'pdf']);

// Culverts: their texts and tables are the same bytes (their JSON's unrounded numbers are the
// mathematical library's, whose last digit may differ between the two builds).
for (const format of ['text', 'csv'])
  for (const crossing of [
    ['--diameter', '4', '--n', '0.012', '--length', '200', '--inlet-invert', '100', '--outlet-invert', '99',
     '--discharge', '150', '--from', '20', '--to', '300', '--crest', '106', '--crest-length', '60'],
    ['--units', 'si', '--shape', 'box', '--span', '1.8', '--rise', '1.2', '--n', '0.013', '--length', '40',
     '--inlet-invert', '10', '--outlet-invert', '9.2', '--discharge', '4', '--tailwater-depth', '1.0'],
    ['--shape', 'elongated', '--diameter', '3', '--side', '1', '--n', '0.024', '--length', '100',
     '--inlet-invert', '10', '--outlet-invert', '8', '--discharge', '60', '--allowable-hw-over-rise', '1.2',
     '--barrels', '3', '--channel-width', '10', '--channel-side', '2', '--channel-n', '0.03', '--channel-slope', '0.002'],
    ['--diameter', '-4', '--n', '0.012', '--length', '200', '--discharge', '10']])
    cases.push(['culvert', ...crossing, '--format', format]);

let failures = 0;
function fail(what, detail) {
  failures++;
  if (failures <= 20) console.log(`FAIL: ${what}\n  ${detail}`);
}
function same(a, b) {
  return Buffer.compare(Buffer.from(a), Buffer.from(b)) === 0;
}
function nativeRun(args, input) {
  const r = spawnSync(native, args, { cwd: tmp, maxBuffer: 1 << 26, input });
  return { status: r.status, stdout: r.stdout, stderr: r.stderr };
}
function compare(what, mine, theirs) {
  for (const key of ['status', 'stdout', 'stderr']) {
    const equal = key === 'status' ? mine.status === theirs.status : same(mine[key], theirs[key]);
    if (!equal) {
      const show = (v) => (key === 'status' ? v : JSON.stringify(Buffer.from(v).toString('latin1').slice(0, 300)));
      fail(`${what}: ${key}`, `web ${show(mine[key])}\n  native ${show(theirs[key])}`);
    }
  }
}

// In-process: each case, and then with -o, and the files opened again in every format.
for (const args of cases) {
  const what = `corvane-cli ${args.join(' ')}`;
  compare(what, corvane.runCli(args, undefined), nativeRun(args));
  if (args[0] === 'compute' && args.includes('flo')) {
    const mine = corvane.runCli([...args, '-o', 'web.flo'], undefined);
    const theirs = nativeRun([...args, '-o', 'native.flo']);
    compare(`${what} -o`, mine, theirs);
    if (fs.existsSync(path.join(tmp, 'native.flo')) !== fs.existsSync(path.join(tmp, 'web.flo'))) {
      fail(`${what} -o`, 'one of them wrote no file');
      continue;
    }
    if (!fs.existsSync(path.join(tmp, 'native.flo'))) continue;
    if (!same(fs.readFileSync(path.join(tmp, 'web.flo')), fs.readFileSync(path.join(tmp, 'native.flo'))))
      fail(`${what} -o`, 'the files differ');
    for (const format of ['text', 'json', 'csv', 'flo']) {
      const open = ['open', 'native.flo', '--format', format];
      compare(`corvane-cli ${open.join(' ')} (of ${what})`, corvane.runCli(open, undefined), nativeRun(open));
    }
    fs.rmSync(path.join(tmp, 'web.flo'));
    fs.rmSync(path.join(tmp, 'native.flo'));
  }
}
// The sample files, a damaged one and one that is not there.
fs.writeFileSync(path.join(tmp, 'damaged.flo'), 'TRAPEZOIDAL CHANNEL\nEnglish Units\nrest\n');
const files = [...fs.readdirSync(dataDir).filter((f) => f.endsWith('.flo')).map((f) => path.join(dataDir, f)),
               'damaged.flo', 'missing.flo'];
for (const file of files)
  for (const format of ['text', 'json', 'csv', 'flo'])
    compare(`corvane-cli open ${file} --format ${format}`, corvane.runCli(['open', file, '--format', format], undefined),
            nativeRun(['open', file, '--format', format]));

// A batch from standard input and from a file, on the one thread the web build has.
const batch = ['shape,length,discharge,width,n,slope,side', 'trapezoidal,500,500,10,0.013,0.001,2',
               'circular,300,40,3,0.013,0.02,', 'ushaped,x,40,3,0.015,0.001,', '"unclosed'].join('\n') + '\n';
fs.writeFileSync(path.join(tmp, 'cases.csv'), batch);
for (const format of ['csv', 'jsonl']) {
  const stdinArgs = ['batch', '--format', format, '-'];
  compare(`corvane-cli ${stdinArgs.join(' ')}`, corvane.runCli(stdinArgs, Buffer.from(batch)), nativeRun(stdinArgs, batch));
  const fileArgs = ['batch', '--format', format, '--jobs', '1', 'cases.csv'];
  compare(`corvane-cli ${fileArgs.join(' ')}`, corvane.runCli(fileArgs), nativeRun(fileArgs));
}

// The page's session through the module's interface: file bytes in and out as Uint8Array,
// texts as strings.
for (const file of files.slice(0, -2)) {
  const session = new corvane.Session();
  session.openFlo(new Uint8Array(fs.readFileSync(file)), file);
  const opened = nativeRun(['open', file, '--format', 'json']);
  const mine = JSON.parse(session.formJson());
  const theirs = JSON.parse(opened.stdout.toString());
  if (JSON.stringify(mine) !== JSON.stringify(theirs)) fail(`Session.openFlo ${file}`, 'the form differs from open --format json');
  if (!same(session.saveFlo(), nativeRun(['open', file, '--format', 'flo']).stdout)) fail(`Session.saveFlo ${file}`, 'the bytes differ');
  if (session.saveName() !== path.basename(file)) fail(`Session.saveName ${file}`, session.saveName());
  session.setBoxText('txtQ', 'x');
  const messages = JSON.parse(session.takeMessages());
  if (messages.length !== 1 || messages[0].title !== 'Input Error') fail(`Session.setBoxText ${file}`, JSON.stringify(messages));
  session.delete();
}

// The entry itself as a program: output through its pipes, the status, a file written by -o.
const sample = computeArgs('english', 'trapezoidal', channels.english.trapezoidal, ['--slope', '0.001']);
for (const args of [sample, [...sample, '--format', 'json'], ['open', path.join(dataDir, 'circular.flo'), '--format', 'csv'],
                    computeArgs('si', 'circular', ['5x'], []), ['compute', '--bogus'],
                    [...sample, '--format', 'flo', '-o', path.join(tmp, 'entry.flo')]]) {
  const r = spawnSync(process.execPath, [entry, ...args], { cwd: tmp, maxBuffer: 1 << 26 });
  compare(`corvane-cli.mjs ${args.join(' ')}`, { status: r.status, stdout: r.stdout, stderr: r.stderr },
          nativeRun(args.map((a) => a.replace('entry.flo', 'native.flo'))));
}
if (!same(fs.readFileSync(path.join(tmp, 'entry.flo')), fs.readFileSync(path.join(tmp, 'native.flo'))))
  fail('corvane-cli.mjs -o', 'the files differ');

// The host's devices and kernel folders, as the native program meets them: written, or refused
// with the system's words.
const entryRun = (args, options = {}) => {
  const r = spawnSync(process.execPath, [entry, ...args], { cwd: tmp, maxBuffer: 1 << 26, ...options });
  return { status: r.status, stdout: r.stdout, stderr: r.stderr };
};
for (const target of ['/dev/null', '/dev/full', '/dev/stdout', '/dev/fd/2', '/proc/version', '/sys/corvane.flo', '/proc/none/x.flo'])
  compare(`corvane-cli.mjs -o ${target}`, entryRun([...sample, '-o', target]), nativeRun([...sample, '-o', target]));
// A "-" that is an option's value reads nothing: on a standard input that never ends, it ends.
const fifo = path.join(tmp, 'never-ending');
spawnSync('mkfifo', [fifo]);
const neverEnding = fs.openSync(fifo, fs.constants.O_RDWR);
compare('corvane-cli.mjs compute --title - (standard input left open)',
        entryRun(['compute', '--title', '-', '--format', 'json'], { stdio: [neverEnding, 'pipe', 'pipe'], timeout: 30_000 }),
        nativeRun(['compute', '--title', '-', '--format', 'json']));
fs.closeSync(neverEnding);
// A batch streamed through: 180 MB of input (long lines, skipped unread, and cases) in a memory
// that stays near what a batch of one line takes.
const big = path.join(tmp, 'big.csv');
const out = fs.openSync(big, 'w');
fs.writeSync(out, 'shape,length,discharge,width,n,slope,side\n');
const longLine = Buffer.alloc(3 << 20, 'a');
longLine[longLine.length - 1] = 10;
for (let i = 0; i < 60; ++i) fs.writeSync(out, longLine);
for (let i = 0; i < 20; ++i)
  fs.writeSync(out, Array.from({ length: 1000 }, (_, k) => `trapezoidal,500,${100 + i * 10 + k % 7},10,0.013,0.001,2\n`).join(''));
fs.closeSync(out);
const peak = (command) => {
  const r = spawnSync('/bin/sh', ['-c', `cat "$0" | /usr/bin/time -f %M -o "$0.rss" ${command} batch --format csv --jobs 1 -`, big],
                      { cwd: tmp, maxBuffer: 1 << 28 });
  return { status: r.status, stdout: r.stdout, stderr: r.stderr, kB: Number(fs.readFileSync(`${big}.rss`, 'utf8').trim().split('\n').pop()) };
};
if (fs.existsSync('/usr/bin/time')) {
  const web = peak(`"${process.execPath}" "${entry}"`);
  const theirs = nativeRun(['batch', '--format', 'csv', '--jobs', '1', big]);
  compare('corvane-cli.mjs batch - (180 MB streamed)', { ...web, stderr: web.stderr.toString().replace(/^\d+\n$/m, '') }, theirs);
  const small = spawnSync('/bin/sh', ['-c', `printf 'shape\\n' | /usr/bin/time -f %M "${process.execPath}" "${entry}" batch -`], { encoding: 'utf8' });
  const baseline = Number(small.stderr.trim().split('\n').pop());
  if (!(web.kB < baseline + 48 * 1024)) fail('corvane-cli.mjs batch - memory', `${web.kB} kB for 180 MB, ${baseline} kB for one line`);
}

if (failures) {
  console.log(`${failures} differences`);
  process.exit(1);
}
console.log(`PASS: ${cases.length} command lines and ${files.length} files, the same bytes`);
