// SPDX-License-Identifier: GPL-3.0-or-later
// Loads the WebAssembly module in node: from CORVANE_WEB_BUILD, else from the web preset's build
// folder beside this file's checkout.
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));

export function moduleFolder() {
  return path.resolve(process.env.CORVANE_WEB_BUILD || path.join(here, '..', 'build', 'web', 'web'));
}

// The module, its .wasm handed over as bytes: node's fetch reads no files.
export async function loadCorvane(options = {}) {
  const folder = moduleFolder();
  const script = path.join(folder, 'corvane.js');
  if (!fs.existsSync(script)) throw new Error(`${script} is missing: build it with cmake --preset web && cmake --build --preset web`);
  const createCorvane = createRequire(import.meta.url)(script);
  return createCorvane({ wasmBinary: fs.readFileSync(path.join(folder, 'corvane.wasm')), ...options });
}

// The host's folders under their own names, so that corvane-cli's paths mean what they mean to
// the native program; the module's own /dev and /proc stay.
export function mountHostFiles(corvane) {
  const { FS } = corvane;
  for (const entry of fs.readdirSync('/')) {
    if (entry === 'dev' || entry === 'proc' || entry === 'sys') continue;
    const folder = `/${entry}`;
    try {
      if (!fs.statSync(folder).isDirectory()) continue;
    } catch {
      continue;
    }
    try {
      FS.mkdir(folder);
    } catch {
      // there already (/tmp, /home)
    }
    FS.mount(FS.filesystems.NODEFS, { root: folder }, folder);
  }
  FS.chdir(process.cwd());
}
