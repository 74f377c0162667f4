#!/usr/bin/env node
// SPDX-License-Identifier: GPL-3.0-or-later
// corvane-cli on the WebAssembly build: the same command line, standard output, standard error
// and exit status as the native program.
import fs from 'node:fs';
import { loadCorvane, mountHostFiles } from './module.mjs';

const args = process.argv.slice(2);
let corvane;
try {
  corvane = await loadCorvane();
} catch (e) {
  process.stderr.write(`corvane-cli: ${e.message}\n`);
  process.exit(2);
}
mountHostFiles(corvane);
// Standard input is read only where a command reads it (batch -).
const stdin = args.includes('-') ? fs.readFileSync(0) : undefined;
const run = corvane.runCli(args, stdin);
// Written whole before the status is set: node writes to a pipe asynchronously.
const write = (stream, bytes) =>
  new Promise((resolve) => (bytes.length ? stream.write(bytes, (error) => resolve(!error)) : resolve(true)));
const outWritten = await write(process.stdout, run.stdout);
await write(process.stderr, run.stderr);
if (!outWritten) {
  process.stderr.write('corvane-cli: cannot write the standard output\n');
  process.exitCode = 2;
} else {
  process.exitCode = run.status;
}
