// SPDX-License-Identifier: GPL-3.0-or-later
// Builds the page into a folder of static files: the bundle, its style sheet, the module beside
// it, the help document, the icons, the manifest and the service worker that keeps them offline.
//   node web/page/build.mjs MODULE_FOLDER SITE_FOLDER VERSION
import { createHash } from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import * as esbuild from 'esbuild';

const here = path.dirname(fileURLToPath(import.meta.url));
const web = path.dirname(here);
const root = path.dirname(web);
const [moduleFolder, site] = process.argv.slice(2, 4).map((p) => path.resolve(p));
// The build's version, the one corvane-cli --version prints.
const version = process.argv[4];
if (!moduleFolder || !site || !version) {
  console.error('usage: node web/page/build.mjs MODULE_FOLDER SITE_FOLDER VERSION');
  process.exit(2);
}
fs.mkdirSync(site, { recursive: true });

await esbuild.build({
  entryPoints: [path.join(here, 'main.ts')],
  bundle: true,
  minify: true,
  format: 'iife',
  target: 'es2022',
  outfile: path.join(site, 'page.js'),
  legalComments: 'none',
  logLevel: 'warning',
});
await esbuild.build({
  entryPoints: [path.join(here, 'corvane.css')],
  bundle: true,
  minify: true,
  outfile: path.join(site, 'corvane.css'),
  logLevel: 'warning',
});

const copies = [
  [path.join(web, 'index.html'), 'index.html'],
  [path.join(here, 'manifest.webmanifest'), 'manifest.webmanifest'],
  [path.join(here, 'corvane-192.png'), 'corvane-192.png'],
  [path.join(here, 'corvane-512.png'), 'corvane-512.png'],
  [path.join(root, 'desktop', 'corvane.svg'), 'corvane.svg'],
  [path.join(moduleFolder, 'corvane.js'), 'corvane.js'],
  [path.join(moduleFolder, 'corvane.wasm'), 'corvane.wasm'],
];
for (const [from, to] of copies) fs.copyFileSync(from, path.join(site, to));
fs.writeFileSync(path.join(site, 'corvane-help.html'), pageHelp(fs.readFileSync(path.join(root, 'ui', 'corvane.html'), 'utf8')));
copies.push([null, 'corvane-help.html']);
fs.writeFileSync(path.join(site, 'index.html'), fs.readFileSync(path.join(web, 'index.html'), 'utf8').replaceAll('@VERSION@', version));

// The service worker caches exactly these files, the page once (as ./); its cache's name changes
// with their bytes.
const files = ['index.html', 'page.js', 'corvane.css', ...copies.slice(1).map(([, to]) => to)];
const hash = createHash('sha256');
for (const f of files) hash.update(f).update(fs.readFileSync(path.join(site, f)));
const worker = fs.readFileSync(path.join(here, 'sw.js'), 'utf8')
  .replace('@VERSION@', hash.digest('hex').slice(0, 16))
  .replace('@FILES@', JSON.stringify(['./', ...files.filter((f) => f !== 'index.html')]));
fs.writeFileSync(path.join(site, 'sw.js'), worker);

// The page's help: its own sections around those of the desktop's help that hold for both, named
// by a comment "desktop:ID" (the whole section) or "desktop:ID:N" (its Nth paragraph); the
// contents listed from the headings.
function pageHelp(desktop) {
  const section = (id) => {
    const start = desktop.indexOf(`<h2 id="${id}">`);
    if (start < 0) throw new Error(`the desktop's help has no section ${id}`);
    const end = desktop.slice(start + 1).search(/<h2[ >]|<\/body>/) + start + 1;
    return desktop.slice(start, end).trim();
  };
  let help = fs.readFileSync(path.join(here, 'help.html'), 'utf8')
    .replace('<!-- desktop:style -->', desktop.match(/<style>[^]*?<\/style>/)[0])
    .replace(/<!-- desktop:([a-z]+)(?::(\d+))? -->/g, (_, id, n) =>
      n ? section(id).match(/<p>[^]*?<\/p>/g)[Number(n) - 1] : section(id));
  const headings = [...help.matchAll(/<h2 id="([^"]+)">([^<]+)<\/h2>/g)];
  help = help.replace('<!-- contents -->', `<ul>\n${headings.map(([, id, text]) => `<li><a href="#${id}">${text}</a></li>`).join('\n')}\n</ul>`);
  return help.replaceAll('@VERSION@', version);
}
