#!/usr/bin/env node
// SPDX-License-Identifier: GPL-3.0-or-later
// corvane-cli on the WebAssembly build: the same command line, standard output, standard error
// and exit status as the native program, read and written as it goes.
import { loadCorvane, mountHostFiles, useHostStreams } from './module.mjs';

const args = process.argv.slice(2);
let corvane;
try {
  corvane = await loadCorvane();
} catch (e) {
  process.stderr.write(`corvane-cli: ${e.message}\n`);
  process.exit(2);
}
mountHostFiles(corvane);
useHostStreams(corvane);
// Written synchronously on the process's descriptors: nothing is left to flush at the end.
process.exitCode = corvane.runCliOnStandardStreams(args);
