// SPDX-License-Identifier: GPL-3.0-or-later
// The README's picture of the page on a phone: the worked example typed and computed in headless
// chromium, as a person would, at a phone's width.
//   node scripts/page-picture.mjs SITE_DIR OUTPUT.png
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const web = path.join(here, '..', 'web');
const [site, output] = process.argv.slice(2);
const chromiumPath = ['/usr/bin/chromium', '/usr/bin/chromium-browser'].find((p) => fs.existsSync(p));
if (!site || !output) {
  console.error('usage: node scripts/page-picture.mjs SITE_DIR OUTPUT.png');
  process.exit(2);
}
if (!chromiumPath) {
  console.log('no chromium: the page picture is left as it is');
  process.exit(77);
}
const require = createRequire(path.join(web, 'package.json'));
const { chromium } = require('playwright-core');
const { serveSite } = await import(path.join(web, 'page', 'serve.mjs'));

const server = await serveSite(path.resolve(site));
const browser = await chromium.launch({ executablePath: chromiumPath, args: ['--no-first-run', '--disable-sync'] });
try {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 1,
                                             isMobile: true, hasTouch: true });
  const page = await context.newPage();
  await page.goto(server.url);
  await page.waitForSelector('body[data-ready]');
  await page.getByRole('menuitem', { name: 'Channel Type', exact: true }).click();
  await page.getByRole('menuitemradio', { name: 'Trapezoidal', exact: true }).click();
  await page.getByLabel('Channel Length', { exact: true }).focus();
  for (const text of ['500', '500', '10', '0.013', '0.001', '', '2']) {
    if (text) await page.keyboard.type(text);
    await page.keyboard.press('Enter');
  }
  await page.keyboard.press('F9');
  await page.waitForFunction(() => document.querySelector('#lblNormalDepth')?.textContent.trim() !== '');
  await page.screenshot({ path: output, fullPage: false });
  console.log(`wrote ${path.basename(output)}`);
} finally {
  await browser.close();
  await server.close();
}
