// SPDX-License-Identifier: GPL-3.0-or-later
// The page in headless chromium, used as a person uses it: menus, typing, Enter and F9, the file
// picker, downloads, the printout, the analysis windows, a reload without network, and an
// accessibility audit. What it shows and the bytes it gives are held against corvane-cli.
//   node web_page_test.mjs NATIVE_CORVANE_CLI DATA_DIR SITE_DIR
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const web = path.join(here, '..', 'web');
const [native, dataDir, site] = process.argv.slice(2);
const chromiumPath = ['/usr/bin/chromium', '/usr/bin/chromium-browser'].find((p) => fs.existsSync(p));
if (!chromiumPath) {
  console.log('SKIP: no chromium');
  process.exit(77);
}
assert.ok(fs.existsSync(path.join(site, 'index.html')), `no page built in ${site}`);
const require = createRequire(path.join(web, 'package.json'));
const { chromium } = require('playwright-core');
const { serveSite } = await import(path.join(web, 'page', 'serve.mjs'));
const pdfjs = await import(path.join(web, 'node_modules', 'pdfjs-dist', 'legacy', 'build', 'pdf.mjs'));

function cli(...args) {
  const run = spawnSync(native, args, { encoding: 'buffer' });
  return { status: run.status, out: run.stdout };
}
const cliJson = (...args) => JSON.parse(cli(...args, '--format', 'json').out.toString());

const server = await serveSite(path.resolve(site));
// A closed network: nothing in the background, nothing but the page's own host.
const browser = await chromium.launch({
  executablePath: chromiumPath,
  args: ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
         '--disable-default-apps', '--disable-domain-reliability', '--metrics-recording-only'],
});
const failures = [];
async function step(name, body) {
  if (process.env.CORVANE_ONLY && !name.includes(process.env.CORVANE_ONLY)) return;
  const started = Date.now();
  try {
    await body();
    console.log(`ok   ${name} (${Date.now() - started} ms)`);
  } catch (e) {
    failures.push(name);
    console.log(`FAIL ${name}\n${e.stack ?? e}`);
  }
}

async function newPage(options = {}) {
  const context = await browser.newContext({ acceptDownloads: true, viewport: { width: 1280, height: 900 }, ...options });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('request', (r) => { if (!r.url().startsWith(server.url) && !r.url().startsWith('blob:') && !r.url().startsWith('data:')) errors.push(`request to ${r.url()}`); });
  await page.goto(server.url);
  await page.waitForSelector('body[data-ready]');
  return { page, context, errors };
}

async function menu(page, title, item, role = 'menuitem') {
  await page.getByRole('menuitem', { name: title, exact: true }).click();
  await page.getByRole(role, { name: item, exact: true }).click();
}

const gridTexts = (page) => page.$$eval('#grdFlowData tbody tr', (rows) => rows.map((r) => [...r.cells].map((c) => c.textContent)));
const labelTexts = (page) => page.$$eval(['lblNormalDepth', 'lblNormalArea', 'lblCriticalDepth', 'lblCriticalArea', 'lblControl'].map((id) => `#${id}`).join(','),
                                         (els) => els.map((e) => e.textContent));
const resultsOf = (json) => ['normalDepth', 'normalArea', 'criticalDepth', 'criticalArea', 'control'].map((k) => json.results[k]);
const worked = ['--shape', 'trapezoidal', '--length', '500', '--discharge', '500', '--width', '10', '--n', '0.013', '--slope', '0.001', '--side', '2'];

async function messageBox(page) {
  const dialog = page.locator('#dlgMessage');
  await dialog.waitFor({ state: 'visible' });
  const shown = { title: await page.textContent('#dlgMessageTitle'), text: await page.textContent('#dlgMessageText') };
  // The page gives the focus back in the box's close event, a task after it is hidden: the next
  // step starts once that has run, as a user's next key would.
  await page.evaluate(() => {
    window.messageClosed = new Promise((resolve) =>
      document.getElementById('dlgMessage').addEventListener('close', () => setTimeout(resolve, 0), { once: true }));
  });
  await dialog.getByRole('button', { name: 'OK' }).click();
  await dialog.waitFor({ state: 'hidden' });
  await page.evaluate(() => window.messageClosed);
  return shown;
}

async function typeWorkedExample(page) {
  await menu(page, 'Channel Type', 'Trapezoidal', 'menuitemradio');
  // The Enter walk from box to box, as the window's.
  await page.getByLabel('Channel Length', { exact: true }).focus();
  for (const text of ['500', '500', '10', '0.013', '0.001', '', '2']) {
    if (text) await page.keyboard.type(text);
    await page.keyboard.press('Enter');
  }
  assert.equal(await page.evaluate(() => document.activeElement.id), 'txtXL', 'Enter after the last box goes back to the first');
}

await step('the worked example typed and computed with each control depth', async () => {
  const { page, context, errors } = await newPage();
  await typeWorkedExample(page);
  for (const control of ['', '5', '2']) {
    await page.getByLabel('Control Depth', { exact: true }).fill(control);
    await page.keyboard.press('F9');
    const expected = cliJson('compute', ...worked, ...(control ? ['--control', control] : []));
    assert.deepEqual(await gridTexts(page), expected.rows, `grid, control '${control}'`);
    assert.deepEqual(await labelTexts(page), resultsOf(expected));
    assert.equal(await page.inputValue('#txtYCont'), expected.inputs.control);
  }
  assert.deepEqual(await page.$$eval('#grdFlowData thead th', (t) => t.map((c) => c.textContent)),
                   ['Distance', 'Depth', 'Energy', 'Area', 'Velocity', 'Top', 'F+M']);
  assert.equal(await page.textContent('#lblChanTitle'), 'TRAPEZOIDAL CHANNEL');
  // By keyboard alone: Tab back to the menu bar, down into Profile, Compute.
  await page.getByLabel('Channel Length', { exact: true }).fill('400');
  const shorter = [...worked.slice(0, 2), '--length', '400', ...worked.slice(4), '--control', await page.inputValue('#txtYCont')];
  await page.getByRole('menuitem', { name: 'Profile', exact: true }).focus();
  await page.keyboard.press('Enter');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'mnuCompute');
  await page.keyboard.press('Enter');
  assert.deepEqual(await gridTexts(page), cliJson('compute', ...shorter).rows);
  await page.getByLabel('Channel Length', { exact: true }).fill('500');
  // Compute by its button too, and Copy the first two columns of the grid as the window does.
  await page.getByRole('button', { name: 'Compute', exact: true }).click();
  await page.click('#grdFlowData tbody tr:nth-child(1) td:nth-child(1)');
  await page.click('#grdFlowData tbody tr:nth-child(2) td:nth-child(2)', { modifiers: ['Shift'] });
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  await menu(page, 'File', 'Copy');
  const copied = await page.evaluate(() => navigator.clipboard.readText());
  const rows = cliJson('compute', ...worked, '--control', '2').rows;
  assert.equal(copied, `Distance\tDepth\n${rows[0][0]}\t${rows[0][1]}\n${rows[1][0]}\t${rows[1][1]}`);
  assert.deepEqual(errors, []);
  await context.close();
});

await step('a letter typed: the message, the box emptied; captions follow the type and units', async () => {
  const { page, context, errors } = await newPage();
  const cases = [
    ['Discharge', '12a'], ['Channel Length', 'x'], ['Invert Slope', '1e'],
  ];
  for (const [caption, typed] of cases) {
    const box = page.getByLabel(caption, { exact: true });
    await box.focus();
    await page.keyboard.type(typed);
    assert.deepEqual(await messageBox(page), { title: 'Input Error', text: 'Only numbers can be used in this field.' });
    assert.equal(await box.inputValue(), '');
    assert.equal(await page.evaluate(() => document.activeElement.getAttribute('aria-label') ?? document.activeElement.labels?.[0]?.textContent),
                 caption, 'the focus back in the box');
  }
  // The beginnings of a number stay.
  await page.getByLabel('Discharge', { exact: true }).fill('-.');
  assert.equal(await page.inputValue('#txtQ'), '-.');
  // Compute without a type: the engine's refusal in its box.
  await page.keyboard.press('F9');
  const refusal = await messageBox(page);
  assert.ok(refusal.title.length && refusal.text.length);
  await menu(page, 'Units', 'SI', 'menuitemradio');
  await menu(page, 'Channel Type', 'Elongated Circular', 'menuitemradio');
  assert.equal(await page.textContent('#lblSides'), 'Side Height, m');
  assert.equal(await page.textContent('#lblDiamWidth'), 'Diameter');
  await menu(page, 'Channel Type', 'Circular', 'menuitemradio');
  assert.equal(await page.isVisible('#txtSlope'), false);
  // With the side row hidden, Enter in Control Depth goes back to the first box.
  await page.getByLabel('Control Depth', { exact: true }).focus();
  await page.keyboard.press('Enter');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'txtXL');
  // Status help of the menus and panels.
  await page.getByRole('menuitem', { name: 'Units', exact: true }).click();
  assert.equal(await page.textContent('#pnlStatusBar'), 'Select a system of units.');
  await page.keyboard.press('Escape');
  await page.hover('#grdFlowData');
  assert.equal(await page.textContent('#pnlStatusBar'), 'Flow profile data.');
  await page.hover('#pnlInputs legend', { position: { x: 2, y: 2 } });
  await page.hover('#pnlInputs', { position: { x: 4, y: 40 } });
  assert.equal(await page.textContent('#pnlStatusBar'), 'Enter the channel geometry, using meters and cubic meters per second.');
  // The custom channel name dialog, by keyboard.
  await menu(page, 'Channel Type', 'Custom Channel Name…');
  assert.equal(await page.inputValue('#txtNewlbl'), 'CIRCULAR CHANNEL');
  assert.equal(await page.isChecked('#frmChanName input[value=circular]'), true);
  await page.fill('#txtNewlbl', 'Culvert under Mill Lane');
  await page.keyboard.press('Enter');
  await page.locator('#frmChanName').waitFor({ state: 'hidden' });
  await page.waitForFunction(() => document.getElementById('lblChanTitle').textContent === 'Culvert under Mill Lane');
  // A title a profile file cannot hold is refused where it is typed, and the dialog stays.
  await menu(page, 'Channel Type', 'Custom Channel Name…');
  await page.fill('#txtNewlbl', 'Canal 🚰 水路 reach');
  await page.keyboard.press('Enter');
  assert.equal((await messageBox(page)).title, 'Title Error');
  assert.equal(await page.isVisible('#frmChanName'), true);
  assert.equal(await page.inputValue('#txtNewlbl'), 'Canal 🚰 水路 reach');
  assert.equal(await page.textContent('#lblChanTitle'), 'Culvert under Mill Lane');
  await page.keyboard.press('Escape');
  await page.locator('#frmChanName').waitFor({ state: 'hidden' });
  // The status follows the dialog's close event, a task after it is hidden.
  await page.waitForFunction(() => document.getElementById('pnlStatusBar').textContent === 'Choose a channel type and enter a channel name.');
  assert.deepEqual(errors, []);
  await context.close();
});

await step('the box from the menu built from the shape table: its help, captions, compute and dialog option', async () => {
  const { page, context, errors } = await newPage();
  await page.getByRole('menuitem', { name: 'Channel Type', exact: true }).click();
  const items = await page.$$eval('#mnuChannels + .menu-items [role^=menuitem]', (els) => els.map((e) => e.textContent.replace('✓', '')));
  assert.deepEqual(items, ['Trapezoidal', 'Circular', 'Ushaped', 'Elongated Circular', 'Box', 'Custom Channel Name…']);
  await page.hover('#mnuChannelType2');
  assert.equal(await page.textContent('#pnlStatusBar'), 'Select a channel type or create a custom channel name.');
  await page.hover('#mnuChannelType5');
  const help = await page.getAttribute('#mnuChannelType5', 'data-status');
  assert.ok(help?.length > 0);
  for (let i = 1; i <= 4; ++i) assert.equal(await page.getAttribute(`#mnuChannelType${i}`, 'data-status'), null);
  assert.equal(await page.textContent('#pnlStatusBar'), help);
  await page.hover('#mnuChannelType4');
  assert.equal(await page.textContent('#pnlStatusBar'), 'Select a channel type or create a custom channel name.');
  await page.hover('#mnuChannelType5');
  await page.getByRole('menuitemradio', { name: 'Box', exact: true }).click();
  assert.equal(await page.textContent('#lblChanTitle'), 'BOX CULVERT');
  assert.equal(await page.textContent('#lblDiamWidth'), 'Span');
  assert.equal(await page.textContent('#lblSides'), 'Rise, ft');
  const box = ['--shape', 'box', '--length', '300', '--discharge', '30', '--width', '4', '--n', '0.013', '--slope', '0.001', '--side', '3'];
  for (const [id, text] of [['txtXL', '300'], ['txtQ', '30'], ['txtD', '4'], ['txtRN', '0.013'], ['txtSO', '0.001'], ['txtSlope', '3']])
    await page.fill(`#${id}`, text);
  await page.keyboard.press('F9');
  const expected = cliJson('compute', ...box);
  assert.deepEqual(await gridTexts(page), expected.rows);
  assert.deepEqual(await labelTexts(page), resultsOf(expected));
  await menu(page, 'Channel Type', 'Custom Channel Name…');
  assert.equal(await page.isChecked('#frmChanName input[value=box]'), true);
  assert.equal((await page.textContent('#frmChanName .options label:nth-child(5)')).trim(), 'Box');
  await page.keyboard.press('Escape');
  assert.deepEqual(errors, []);
  await context.close();
});

await step('a .flo opened through the file input and by drag and drop; Save gives the same bytes', async () => {
  const { page, context, errors } = await newPage();
  for (const name of ['circular.flo', 'elongated.flo', 'trapezoid.flo']) {
    const file = path.join(dataDir, name);
    await page.setInputFiles('#fileOpen', file);
    const expected = cliJson('open', file);
    await page.waitForFunction((t) => document.getElementById('lblChanTitle').textContent === t, expected.title);
    assert.deepEqual(await gridTexts(page), expected.rows, name);
    assert.deepEqual(await labelTexts(page), resultsOf(expected));
    const boxes = await page.$$eval('#pnlInputs input', (b) => b.map((x) => x.value));
    assert.deepEqual(boxes, ['length', 'discharge', 'width', 'n', 'slope', 'control', 'side'].map((k) => expected.inputs[k]));
    assert.equal(await page.isVisible('#txtSlope'), expected.shape !== 'circular' && expected.shape !== 'ushaped');
    const [download] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('Control+s')]);
    assert.equal(download.suggestedFilename(), name);
    assert.deepEqual(fs.readFileSync(await download.path()), cli('open', file, '--format', 'flo').out, `${name} saved`);
  }
  // Dropped on the page.
  const bytes = [...fs.readFileSync(path.join(dataDir, 'ushaped.flo'))];
  await page.evaluate((b) => {
    const data = new DataTransfer();
    data.items.add(new File([new Uint8Array(b)], 'ushaped.flo'));
    document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
  }, bytes);
  const expected = cliJson('open', path.join(dataDir, 'ushaped.flo'));
  await page.waitForFunction((t) => document.getElementById('lblChanTitle').textContent === t, expected.title);
  assert.deepEqual(await gridTexts(page), expected.rows);
  // The installed app opened on a file: it arrives through the launch queue.
  const launched = await context.newPage();
  await launched.addInitScript(() => Object.defineProperty(window, 'launchQueue', {
    configurable: true, value: { setConsumer: (c) => { window.launchConsumer = c; } } }));
  await launched.goto(server.url);
  await launched.waitForSelector('body[data-ready]');
  await launched.evaluate((b) => window.launchConsumer({ files: [{ getFile: async () => new File([new Uint8Array(b)], 'circular.flo') }] }),
                          [...fs.readFileSync(path.join(dataDir, 'circular.flo'))]);
  const circular = cliJson('open', path.join(dataDir, 'circular.flo'));
  await launched.waitForFunction((t) => document.getElementById('lblChanTitle').textContent === t, circular.title);
  assert.deepEqual(await gridTexts(launched), circular.rows);
  await launched.close();
  // A file far larger than any profile file is refused unread: the module's memory stays as it was.
  const memory = await page.evaluate(() => window.corvaneMemory());
  await page.evaluate(() => {
    const data = new DataTransfer();
    data.items.add(new File([new Uint8Array(64 << 20).fill(32)], 'huge.flo'));
    document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
  });
  fs.writeFileSync(path.join(os.tmpdir(), 'corvane-not-a-profile.flo'), ' '.repeat(4096));
  const refused = cliJson('open', path.join(os.tmpdir(), 'corvane-not-a-profile.flo')).messages[0];
  assert.deepEqual(await messageBox(page), { title: refused.title, text: refused.text.replace(/\r\n?/g, '\n') });
  assert.equal(await page.evaluate(() => window.corvaneMemory()), memory);
  assert.deepEqual(errors, []);
  await context.close();
});

await step('Save and Export CSV of a computed profile: the desktop\'s bytes and name', async () => {
  const { page, context, errors } = await newPage();
  await menu(page, 'File', 'Save to Disk');
  assert.equal((await messageBox(page)).title, 'Saving Error');
  await typeWorkedExample(page);
  await menu(page, 'Profile', 'Compute');
  const [flo] = await Promise.all([page.waitForEvent('download'), menu(page, 'File', 'Save to Disk')]);
  assert.equal(flo.suggestedFilename(), 'TRAPEZOIDAL CHANNEL.flo');
  assert.deepEqual(fs.readFileSync(await flo.path()), cli('compute', ...worked, '--format', 'flo').out);
  const [csv] = await Promise.all([page.waitForEvent('download'), menu(page, 'File', 'Export Table as CSV…')]);
  assert.equal(csv.suggestedFilename(), 'TRAPEZOIDAL CHANNEL.csv');
  assert.deepEqual(fs.readFileSync(await csv.path()), cli('compute', ...worked, '--format', 'csv').out, 'one CSV: the window\'s and corvane-cli\'s');
  assert.deepEqual(errors, []);
  await context.close();
});

// After the units, a box or the type changed: the results greyed and the status line saying so;
// Save, Export CSV and Print ask first, and write the computed profile or the one computed again.
await step('results of other inputs: the notice, and the question before Save, Export CSV and Print', async () => {
  const changes = [
    ['units', (page) => menu(page, 'Units', 'SI', 'menuitemradio'), ['--units', 'si']],
    ['box', (page) => page.getByLabel('Discharge', { exact: true }).fill('900'), ['--discharge', '900']],
    ['type', (page) => menu(page, 'Channel Type', 'Ushaped', 'menuitemradio'), ['--shape', 'ushaped']],
  ];
  const answer = async (page, button) => {
    const dialog = page.locator('#dlgStale');
    await dialog.waitFor({ state: 'visible' });
    assert.equal(await page.textContent('#dlgStaleTitle'), 'Results Out of Date');
    await dialog.getByRole('button', { name: button, exact: true }).click();
    await dialog.waitFor({ state: 'hidden' });
  };
  for (const [name, change, options] of changes) {
    const { page, context, errors } = await newPage();
    await page.evaluate(() => { window.print = () => { document.body.dataset.printed = 'true'; }; });
    await typeWorkedExample(page);
    await page.keyboard.press('F9');
    const [csv] = await Promise.all([page.waitForEvent('download'), menu(page, 'File', 'Export Table as CSV…')]);
    const csvBefore = fs.readFileSync(await csv.path());
    await change(page);
    // Where the results are, the status line says so.
    await page.hover('#pnlGridBack', { position: { x: 3, y: 3 } });
    const notice = await page.evaluate(() => document.getElementById('pnlStatusBar').textContent);
    assert.match(notice, /other inputs/, name);
    assert.ok(await page.$eval('#pnlOutputs', (p) => p.classList.contains('stale')), name);
    assert.equal(await page.getAttribute('#lblNormalDepth', 'title'), notice);

    let downloads = 0;
    page.on('download', () => ++downloads);
    await menu(page, 'File', 'Save to Disk');
    await answer(page, 'Cancel');
    await menu(page, 'File', 'Export Table as CSV…');
    await answer(page, 'Cancel');
    await menu(page, 'File', 'Print');
    await answer(page, 'Cancel');
    assert.equal(downloads, 0);
    assert.equal(await page.$('body[data-printed]'), null);

    const kept = async (item, bytes) => {
      const [file] = await Promise.all([page.waitForEvent('download'), menu(page, 'File', item).then(() => answer(page, 'Keep Computed'))]);
      assert.deepEqual(fs.readFileSync(await file.path()), bytes, `${name}: ${item} kept`);
    };
    await kept('Save to Disk', cli('compute', ...worked, '--format', 'flo').out);
    await kept('Export Table as CSV…', csvBefore);
    await menu(page, 'File', 'Print');
    await answer(page, 'Keep Computed');
    await page.waitForSelector('body[data-printed]');
    const paper = (await pdfText(await page.pdf({ format: 'Letter' })))[0]
      .map((items) => items.map((i) => i.s).join(' ').replace(/\s+/g, ' ').trim());
    assert.ok(paper.includes('English Units') && paper.includes('TRAPEZOIDAL CHANNEL'), `${name}: the printout's inputs`);
    assert.ok(paper.includes('Discharge = 500 Critical Depth = 3.38 XSec Area = 56.75'), `${name}: the printout's discharge`);
    assert.ok(await page.$eval('#pnlOutputs', (p) => p.classList.contains('stale')));

    const [again] = await Promise.all([page.waitForEvent('download'), menu(page, 'File', 'Save to Disk').then(() => answer(page, 'Compute Again'))]);
    const now = [...worked, ...options, '--control', '3.38'];
    assert.deepEqual(fs.readFileSync(await again.path()), cli('compute', ...now, '--format', 'flo').out, `${name}: computed again`);
    assert.deepEqual(await gridTexts(page), cliJson('compute', ...now).rows);
    assert.ok(!(await page.$eval('#pnlOutputs', (p) => p.classList.contains('stale'))));
    await page.hover('#pnlGridBack', { position: { x: 3, y: 3 } });
    assert.equal(await page.textContent('#pnlStatusBar'), 'Flow profile data.');
    // Unchanged since: no question.
    const [plain] = await Promise.all([page.waitForEvent('download'), menu(page, 'File', 'Save to Disk')]);
    assert.deepEqual(fs.readFileSync(await plain.path()), cli('compute', ...now, '--format', 'flo').out);
    assert.ok(!(await page.isVisible('#dlgStale')));
    assert.deepEqual(errors, []);
    await context.close();
  }
});

async function pdfText(bytes) {
  const doc = await pdfjs.getDocument({ data: new Uint8Array(bytes), useSystemFonts: true }).promise;
  const pages = [];
  for (let i = 1; i <= doc.numPages; ++i) {
    const content = await (await doc.getPage(i)).getTextContent();
    // Items grouped into lines by their baseline, left to right.
    const lines = new Map();
    for (const item of content.items) {
      const y = Math.round(item.transform[5]);
      if (!lines.has(y)) lines.set(y, []);
      lines.get(y).push({ x: item.transform[4], s: item.str });
    }
    pages.push([...lines.entries()].sort((a, b) => b[0] - a[0]).map(([, items]) => items.sort((a, b) => a.x - b.x)));
  }
  return pages;
}

await step('Print: the report\'s texts on paper, the plot on a page of its own', async () => {
  const { page, context, errors } = await newPage();
  await page.evaluate(() => { window.print = () => { document.body.dataset.printed = 'true'; }; });
  await menu(page, 'File', 'Print');
  assert.equal((await messageBox(page)).title, 'Printing Error');
  await typeWorkedExample(page);
  await page.keyboard.press('F9');
  await page.keyboard.press('Control+p');
  await page.waitForSelector('body[data-printed]');
  const pages = await pdfText(await page.pdf({ format: 'Letter' }));
  assert.ok(pages.length >= 2, 'the plot on a page of its own');
  const lines = pages[0].map((items) => items.map((i) => i.s).join(' ').replace(/\s+/g, ' ').trim()).filter(Boolean);
  const expected = cliJson('compute', ...worked);
  assert.equal(lines[0], 'STEADY-STATE WATER-SURFACE PROFILE');
  assert.equal(lines[1], 'TRAPEZOIDAL CHANNEL');
  assert.equal(lines[3], 'English Units');
  assert.equal(lines[4], 'Length = 500 Normal Depth = 4.04 XSec Area = 73.10');
  assert.equal(lines[5], 'Discharge = 500 Critical Depth = 3.38 XSec Area = 56.75');
  assert.equal(lines[6], 'Width = 10 Control Depth = 3.38 Control is downstream');
  assert.equal(lines[7], "Manning's n = 0.013 Invert Slope = 0.001 Side Slope = 2");
  assert.equal(lines[8], 'Distance Depth Energy Area Velocity Top F+M');
  assert.deepEqual(lines.slice(9, 9 + expected.rows.length), expected.rows.map((r) => r.join(' ')));
  // The table's columns fall on the print zones: each column's texts start at one x.
  const table = pages[0].slice(pages[0].findIndex((l) => l[0].s.startsWith('Distance')));
  for (let col = 0; col < 7; ++col) {
    const xs = new Set(table.slice(0, expected.rows.length + 1).map((l) => Math.round(l.filter((i) => i.s.trim())[col].x)));
    assert.equal(xs.size, 1, `column ${col} starts at one place`);
  }
  // The browser's own printing shows what the window shows now: recomputed, without Print.
  await page.getByLabel('Discharge', { exact: true }).fill('100');
  await page.getByLabel('Control Depth', { exact: true }).fill('');
  await page.keyboard.press('F9');
  const again = (await pdfText(await page.pdf({ format: 'Letter' })))[0].map((items) => items.map((i) => i.s).join(' ').replace(/\s+/g, ' ').trim());
  assert.ok(again.some((l) => l.startsWith('Discharge = 100 ')), again.join('\n'));
  await page.getByLabel('Discharge', { exact: true }).fill('500');
  await page.keyboard.press('F9');
  // A long title wraps onto at most three lines, as on the desktop's paper, the last one cut.
  await menu(page, 'Channel Type', 'Custom Channel Name…');
  await page.fill('#txtNewlbl', 'Culvert under Mill Lane '.repeat(40).trim());
  await page.keyboard.press('Enter');
  await page.locator('#frmChanName').waitFor({ state: 'hidden' });
  await page.evaluate(() => { delete document.body.dataset.printed; });
  await page.keyboard.press('Control+p');
  await page.waitForSelector('body[data-printed]');
  const long = await pdfText(await page.pdf({ format: 'Letter' }));
  const texts = long[0].map((items) => items.map((i) => i.s).join(' ').replace(/\s+/g, ' ').trim()).filter(Boolean);
  const dateLine = texts.indexOf(lines[2]);
  assert.equal(dateLine, 4, texts.slice(0, 6).join('\n'));
  assert.match(texts[1], /^Culvert under Mill Lane/);
  assert.match(texts[3], /…$/);
  assert.deepEqual(errors, []);
  await context.close();
});

await step('the plot with Plot Setup\'s choices, the long section, the rating curve and the jump', async () => {
  const { page, context, errors } = await newPage();
  await typeWorkedExample(page);
  await page.keyboard.press('F9');
  await menu(page, 'Profile', 'Plot');
  const plot = page.locator('#frmPlot');
  assert.equal(await plot.locator('path[stroke="#0000c0"]').count(), 1);
  assert.equal(await plot.locator('text', { hasText: 'Channel Length, ft' }).count(), 1);
  await plot.getByRole('button', { name: 'Customize' }).click();
  assert.equal(await page.inputValue('#txtGraphTitle'), 'TRAPEZOIDAL CHANNEL');
  assert.equal(await page.isChecked('#chkGraph'), true);
  assert.equal(await page.isChecked('#chkYaxis'), false);
  await page.fill('#txtLeftTitle', 'Depth and more');
  await page.check('#optPtrnLines');
  await page.getByRole('button', { name: 'OK' }).click();
  await page.locator('#frmPlotSetup').waitFor({ state: 'hidden' });
  assert.equal(await plot.locator('text', { hasText: 'Depth and more' }).count(), 1);
  assert.ok(await plot.locator('path[stroke="#c00000"][stroke-dasharray]').count() >= 1, 'patterned lines');
  const [svg] = await Promise.all([page.waitForEvent('download'), plot.getByRole('button', { name: 'Save Image (SVG)' }).click()]);
  assert.match(fs.readFileSync(await svg.path()).toString(), /^<\?xml[^]*<svg[^]*Depth and more/);
  const [png] = await Promise.all([page.waitForEvent('download'), plot.getByRole('button', { name: 'Save Image (PNG)' }).click()]);
  assert.deepEqual([...fs.readFileSync(await png.path()).subarray(0, 4)], [0x89, 0x50, 0x4e, 0x47]);
  // The plot printed from its window: the graph alone, on page 1.
  const printedLines = async () => (await pdfText(await page.pdf({ format: 'Letter' })))
    .map((p) => p.map((items) => items.map((i) => i.s).join(' ').replace(/\s+/g, ' ').trim()).filter(Boolean));
  const plotSheet = await printedLines();
  assert.equal(plotSheet.length, 1);
  assert.ok(plotSheet[0].includes('Depth and more'), plotSheet[0].join('\n'));
  // A double-click on an option confirms; the plot has changed by the time the dialog is hidden.
  await plot.getByRole('button', { name: 'Customize' }).click();
  await page.dblclick('#optArea');
  await page.locator('#frmPlotSetup').waitFor({ state: 'hidden' });
  assert.ok(await plot.locator('path[fill-opacity="0.27"]').count() >= 1, 'an area graph');
  await page.keyboard.press('Escape');

  await menu(page, 'Profile', 'Long Section…');
  const analysis = cliJson('compute', ...worked).analysis;
  const rows = await page.$$eval('#grdLongSection tbody tr', (t) => t.map((r) => [...r.cells].map((c) => c.textContent)));
  assert.deepEqual(rows.map((r) => [r[0], r[2], r[3], r[4], r[5]]),
                   analysis.rows.map((r) => [r.station, r.surface, r.energyLine, r.froude, r.regime]));
  assert.match(await page.textContent('#lblProfileCaption'), /^M2 profile/);
  await page.click('#grdLongSection tbody tr:nth-child(5)');
  assert.equal(await page.locator('#picCrossSection text', { hasText: `y = ${rows[4][1]} ft` }).count(), 1);
  assert.equal(await page.locator('#picCrossSection text', { hasText: 'N = 4.04 ft' }).count(), 1);
  // Printed with the window open: its heading and case on page 1, the drawing, the caption, every row.
  const sheet = await printedLines();
  assert.equal(sheet[0][0], 'LONG SECTION');
  assert.deepEqual(sheet[0].slice(1, 5), ['TRAPEZOIDAL CHANNEL', 'Trapezoidal, English Units',
                                         "Width = 10.00 ft, Side Slope = 2.00, Manning's n = 0.013, Invert Slope = 0.001",
                                         'Length = 500.00 ft, Discharge = 500.00 cfs']);
  const printed = sheet.flat();
  assert.ok(printed.includes(await page.textContent('#lblProfileCaption')), 'the caption');
  for (const r of analysis.rows) assert.ok(printed.some((l) => l.startsWith(`${r.station} `) && l.endsWith(` ${r.froude} ${r.regime}`)), r.station);
  await page.keyboard.press('Escape');

  await menu(page, 'Profile', 'Rating Curve…');
  const { from, to } = { from: await page.inputValue('#txtFrom'), to: await page.inputValue('#txtTo') };
  const rating = cliJson('rating', '--shape', 'trapezoidal', '--width', '10', '--n', '0.013', '--slope', '0.001', '--side', '2',
                         '--from', from, '--to', to, '--steps', await page.inputValue('#txtSteps'));
  const ratingRows = await page.$$eval('#grdRating tbody tr', (t) => t.map((r) => [...r.cells].map((c) => c.textContent)));
  assert.deepEqual(ratingRows.map((r) => r.slice(0, 5)),
                   rating.rows.map((r) => [r.discharge, r.normalDepth, r.normalArea, r.criticalDepth, r.criticalArea]));
  assert.ok(await page.locator('#grfRating path').count() >= 2);
  const curve = await printedLines();
  assert.equal(curve[0][0], 'RATING CURVE');
  assert.equal(curve[0][4], `Discharges from ${rating.rows[0].discharge} cfs to ${rating.rows.at(-1).discharge} cfs in ${rating.rows.length - 1} steps`);
  assert.ok(curve.flat().some((l) => l.startsWith('Discharge, cfs Normal Depth, ft')), 'the table');
  // A refused Calculate leaves no old curve beside the new inputs.
  await page.fill('#txtSteps', '0');
  await page.click('#cmdCalculate');
  await messageBox(page);
  assert.deepEqual([await page.locator('#grdRating tbody tr').count(), await page.locator('#grfRating svg').count()], [0, 0]);
  // Small ones: Close last in every row of buttons, the build's version.
  assert.ok(await page.$$eval('dialog .buttons', (rows) => rows.every((r) => ![...r.children].some((b) => b.textContent === 'Close') ||
                                                                             r.lastElementChild.textContent === 'Close')), 'Close last');
  const version = cli('--version').out.toString().trim().split(/\s+/).pop();
  assert.equal(await page.textContent('#frmAboutTitle'), `About Corvane ${version}`);
  await page.keyboard.press('Escape');

  await page.fill('#txtSO', '0.01');
  await page.fill('#txtQ', '200');
  await menu(page, 'Profile', 'Hydraulic Jump…');
  await page.fill('#txtUpstream', '0.8');
  await page.fill('#txtDownstream', '3.2');
  await page.getByRole('button', { name: 'Locate' }).click();
  const jump = cliJson('jump', '--shape', 'trapezoidal', '--length', '500', '--discharge', '200', '--width', '10', '--n', '0.013',
                       '--slope', '0.01', '--side', '2', '--upstream', '0.8', '--downstream', '3.2');
  assert.equal(jump.outcome, 'jump');
  const outcome = await page.textContent('#lblOutcome');
  for (const key of ['station', 'depthBefore', 'depthAfter', 'froudeBefore', 'energyLoss', 'length']) assert.ok(outcome.includes(jump.jump[key]), key);
  assert.equal(await page.locator('#grfJump text', { hasText: 'Jump' }).count() >= 1, true);
  const jumpSheet = (await printedLines())[0];
  assert.deepEqual([jumpSheet[0], jumpSheet[5]], ['HYDRAULIC JUMP', 'Upstream Depth = 0.80 ft, Downstream Depth = 3.20 ft']);
  assert.ok(jumpSheet.join(' ').endsWith(outcome.replace(/\s+/g, ' ')), 'the outcome under the drawing');
  // A refused depth: the engine's message.
  await page.fill('#txtDownstream', '1');
  await page.getByRole('button', { name: 'Locate' }).click();
  assert.equal((await messageBox(page)).title, 'Downstream Depth Error');
  assert.deepEqual(errors, []);
  await context.close();
});

await step('keyboard and screen readers: one Tab stop for the menus, Alt and F10, the pointer, a spoken result', async () => {
  const { page, context, errors } = await newPage();
  await page.getByRole('menuitem', { name: 'File', exact: true }).focus();
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'btnOpen', 'the menu bar is one Tab stop');
  await page.getByRole('menuitem', { name: 'Help', exact: true }).focus();
  await page.keyboard.press('Shift+Tab');
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'mnuHelp', 'the bar keeps the title last focused');
  await page.getByLabel('Channel Length', { exact: true }).focus();
  await page.keyboard.press('Alt+p');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'mnuCompute');
  await page.keyboard.press('Escape');
  await page.keyboard.press('F10');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'mnuFile');
  await page.getByRole('menuitem', { name: 'File', exact: true }).click();
  await page.getByRole('menuitem', { name: 'Units', exact: true }).hover();
  assert.equal(await page.getAttribute('#mnuUnits', 'aria-expanded'), 'true', 'the open menu follows the pointer');
  await page.keyboard.press('Escape');
  assert.deepEqual(await page.$$eval('.tool', (b) => b.map((x) => x.getAttribute('aria-label'))), ['Open', 'Save', 'Print']);
  assert.equal(await page.$eval('#lblChanTitle', (t) => getComputedStyle(t).animationIterationCount), '5');
  await typeWorkedExample(page);
  await page.keyboard.press('F9');
  const expected = cliJson('compute', ...worked);
  assert.equal(await page.textContent('#lblAnnounce'),
               `Computed: normal depth ${expected.results.normalDepth} ft, critical depth ${expected.results.criticalDepth} ft, ` +
               `control ${expected.results.control}; ${expected.rows.length} rows in the table.`);
  assert.deepEqual(errors, []);
  await context.close();
});

await step('the grid: a drag selects a block and Ctrl+C copies it, one highlight, the arrows keep the cell in view', async () => {
  const { page, context, errors } = await newPage({ viewport: { width: 1280, height: 420 } });
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  await typeWorkedExample(page);
  await page.keyboard.press('F9');
  const cell = (r, c) => page.locator(`#grdFlowData tbody tr:nth-child(${r}) td:nth-child(${c})`);
  const at = async (r, c) => { const b = await cell(r, c).boundingBox(); return [b.x + b.width / 2, b.y + b.height / 2]; };
  await page.mouse.move(...await at(2, 2));
  await page.mouse.down();
  await page.mouse.move(...await at(4, 4), { steps: 4 });
  await page.mouse.up();
  await page.keyboard.press('Control+c');
  const rows = cliJson('compute', ...worked).rows;
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()),
               ['Depth\tEnergy\tArea', ...rows.slice(1, 4).map((r) => r.slice(1, 4).join('\t'))].join('\n'));
  assert.equal(await page.getAttribute('#grdFlowData', 'role'), 'grid');
  assert.equal(await page.locator('#grdFlowData td[aria-selected=true]').count(), 9);
  await cell(6, 1).click({ modifiers: ['Shift'] });
  assert.equal(await page.evaluate(() => getSelection().toString()), '', 'no text selection beside the grid\'s');
  await cell(1, 1).click();
  for (let i = 0; i < rows.length; ++i) await page.keyboard.press('ArrowDown');
  const inView = await page.evaluate(() => {
    const panel = document.getElementById('pnlGridBack').getBoundingClientRect();
    const last = document.querySelector('#grdFlowData tbody tr:last-child td').getBoundingClientRect();
    return last.bottom <= panel.bottom + 1 && last.top >= panel.top;
  });
  assert.ok(inView, 'the last row scrolled into view');
  assert.deepEqual(errors, []);
  await context.close();
});

const workedLink = (extra = '') => `${server.url}?units=english&shape=trapezoidal&length=500&discharge=500&width=10&n=0.013&slope=0.001&side=2${extra}&compute`;

await step('layout: a long title in two lines, the windows\' buttons on screen and their tables whole at 1280 and 1366 px', async () => {
  for (const [width, height] of [[1280, 800], [1366, 768]]) {
    const context = await browser.newContext({ viewport: { width, height } });
    const page = await context.newPage();
    await page.goto(workedLink(`&title=${encodeURIComponent('Mill race below the weir '.repeat(12).trim())}`));
    await page.waitForSelector('body[data-ready]');
    const title = await page.$eval('#lblChanTitle', (t) => ({ lines: t.getBoundingClientRect().height / parseFloat(getComputedStyle(t).lineHeight), hover: t.title }));
    assert.ok(title.lines <= 2.05, `the title takes ${title.lines} lines`);
    assert.match(title.hover, /weir$/);
    for (const [item, dialog, table] of [['Long Section…', 'frmLongSection', 'grdLongSection'], ['Rating Curve…', 'frmRating', 'grdRating']]) {
      await menu(page, 'Profile', item);
      const fits = await page.evaluate(([d, t]) => {
        const buttons = document.querySelector(`#${d} > .buttons`).getBoundingClientRect();
        const wrap = document.getElementById(t).parentElement;
        return { buttons: buttons.bottom <= innerHeight && buttons.top >= 0, table: wrap.scrollWidth <= wrap.clientWidth };
      }, [dialog, table]);
      assert.deepEqual(fits, { buttons: true, table: true }, `${item} at ${width}×${height}`);
      await page.keyboard.press('Escape');
    }
    await context.close();
  }
});

await step('a phone, 360×740: no sideways scroll with any menu open, drawings\' texts at 11 px or more, a minus on the keyboard', async () => {
  const context = await browser.newContext({ viewport: { width: 360, height: 740 }, isMobile: true, hasTouch: true });
  const page = await context.newPage();
  await page.goto(workedLink());
  await page.waitForSelector('body[data-ready]');
  for (const title of ['File', 'Channel Type', 'Units', 'Profile', 'Help']) {
    await page.getByRole('menuitem', { name: title, exact: true }).click();
    const edge = await page.evaluate(() => ({ page: document.documentElement.scrollWidth,
      menu: Math.max(...[...document.querySelectorAll('.menu-items:not([hidden])')].map((m) => m.getBoundingClientRect().right)) }));
    assert.ok(edge.page <= 360 && edge.menu <= 360, `${title}: ${JSON.stringify(edge)}`);
    await page.keyboard.press('Escape');
  }
  assert.equal(await page.getAttribute('#txtSO', 'inputmode'), 'text', 'the slope takes a minus sign');
  for (const [item, figure] of [['Plot', 'grfPlot'], ['Long Section…', 'picLongSection'], ['Rating Curve…', 'grfRating']]) {
    await menu(page, 'Profile', item);
    const smallest = await page.$$eval(`#${figure} text`, (ts) => Math.min(...ts.map((t) => parseFloat(getComputedStyle(t).fontSize) * t.getScreenCTM().a)));
    assert.ok(smallest >= 11, `${item}: text of ${smallest} px`);
    const inside = await page.$$eval(`#${figure} text`, (ts) => ts.every((t) => {
      const box = t.getBoundingClientRect(), pic = t.ownerSVGElement.getBoundingClientRect();
      return box.left >= pic.left - 1 && box.right <= pic.right + 1;
    }));
    assert.ok(inside, `${item}: a label runs out of the drawing`);
    await page.keyboard.press('Escape');
  }
  await context.close();
});

await step('Help describes the page, and Escape in it closes it', async () => {
  const { page, context, errors } = await newPage();
  await page.keyboard.press('F1');
  const frame = page.frameLocator('#helpFrame');
  await frame.locator('h2#offline').waitFor();
  const text = await frame.locator('body').textContent();
  for (const desktopOnly of ['Print Setup', 'Export Report as PDF', 'Ctrl+Q', 'Exit']) assert.ok(!text.includes(desktopOnly), desktopOnly);
  for (const pageOnly of ['downloads', 'drop one on the page', 'without a network', 'install']) assert.ok(text.includes(pageOnly), pageOnly);
  await frame.locator('h2#keys').click();
  await page.keyboard.press('Escape');
  await page.locator('#frmHelp').waitFor({ state: 'hidden' });
  assert.deepEqual(errors, []);
  await context.close();
});

await step('on a slow link: loading is shown, the commands wait, what is typed meanwhile stays', async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 900 } });
  const page = await context.newPage();
  const link = await context.newCDPSession(page);
  await link.send('Network.enable');
  await link.send('Network.emulateNetworkConditions', { offline: false, latency: 150, downloadThroughput: 200_000, uploadThroughput: 100_000 });
  await page.goto(server.url, { waitUntil: 'commit' });
  await page.waitForSelector('#txtQ');
  assert.equal(await page.isVisible('#pnlLoading'), true);
  assert.equal(await page.isDisabled('#mnuProfile'), true);
  await page.fill('#txtQ', '500');
  assert.equal(await page.evaluate(() => document.body.dataset.ready), undefined, 'typed before the module arrived');
  await page.waitForSelector('body[data-ready]', { timeout: 60_000 });
  assert.equal(await page.inputValue('#txtQ'), '500');
  assert.equal(await page.isVisible('#pnlLoading'), false);
  assert.equal(await page.isEnabled('#mnuProfile'), true);
  assert.equal(await page.isEnabled('#cmdCompute'), true);
  await context.close();
});

await step('work kept: a reload restores the window, leaving asks first, a link reproduces the case', async () => {
  const { page, context, errors } = await newPage();
  await typeWorkedExample(page);
  await page.keyboard.press('F9');
  await menu(page, 'Channel Type', 'Custom Channel Name…');
  await page.fill('#txtNewlbl', 'Mill Race');
  await page.keyboard.press('Enter');
  await page.locator('#frmChanName').waitFor({ state: 'hidden' });
  const expected = cliJson('compute', ...worked);
  await page.reload();
  await page.waitForSelector('body[data-ready]');
  assert.deepEqual(await gridTexts(page), expected.rows, 'the grid after a reload');
  assert.equal(await page.textContent('#lblChanTitle'), 'Mill Race');
  assert.equal(await page.inputValue('#txtSlope'), '2');
  // The link to the case, opened in a fresh browser: the same inputs, title and results.
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  await menu(page, 'File', 'Copy Link to This Case');
  const link = await page.evaluate(() => navigator.clipboard.readText());
  assert.match(link, /\?units=english&shape=trapezoidal&title=Mill\+Race&length=500&/);
  const other = await browser.newContext();
  const fresh = await other.newPage();
  await fresh.goto(link);
  await fresh.waitForSelector('body[data-ready]');
  assert.deepEqual(await gridTexts(fresh), expected.rows, 'the grid of the link');
  assert.equal(await fresh.textContent('#lblChanTitle'), 'Mill Race');
  assert.equal(new URL(fresh.url()).search, '', 'the address is cleared once read');
  await other.close();
  // A computed profile not saved: leaving asks.
  await page.getByLabel('Discharge', { exact: true }).fill('400');
  await page.keyboard.press('F9');
  const asked = new Promise((resolve) => page.once('dialog', (d) => { resolve(d.type()); void d.accept(); }));
  await page.close({ runBeforeUnload: true });
  assert.equal(await asked, 'beforeunload');
  assert.deepEqual(errors, []);
  await context.close();
});

await step('the culvert: proposed from the pipe shown, its table as corvane-cli culvert, the barrel, the crossing file', async () => {
  const { page, context, errors } = await newPage();
  await menu(page, 'Channel Type', 'Circular', 'menuitemradio');
  for (const [label, text] of [['Channel Length', '100'], ['Discharge', '100'], ['Diameter', '4'], ["Manning's N", '0.013'], ['Invert Slope', '0.005']])
    await page.getByLabel(label, { exact: true }).fill(text);
  await menu(page, 'Profile', 'Culvert…');
  const dialog = page.locator('#frmCulvert');
  await dialog.waitFor({ state: 'visible' });
  assert.equal(await page.inputValue('#culvert-diameter'), '4');
  assert.equal(await page.inputValue('#culvert-inlet-invert'), '0.50');
  assert.equal(await page.isDisabled('#culvert-span'), true);
  await page.fill('#culvert-inlet-invert', '100.5');
  await page.fill('#culvert-outlet-invert', '100');
  await page.fill('#culvert-from', '20');
  await page.fill('#culvert-to', '200');
  await page.fill('#culvert-steps', '9');
  await page.selectOption('#culvert-tailwater', 'depth');
  await page.fill('#culvert-tailwater-depth', '2');
  await page.fill('#culvert-crest', '108');
  await page.fill('#culvert-crest-length', '50');
  await page.keyboard.press('Enter');
  const expected = cliJson('culvert', '--diameter', '4', '--n', '0.013', '--length', '100', '--inlet-invert', '100.5', '--outlet-invert', '100',
                           '--discharge', '100', '--from', '20', '--to', '200', '--steps', '9', '--tailwater-depth', '2', '--crest', '108',
                           '--crest-length', '50', '--inlet', 'concrete-square-headwall');
  await page.waitForFunction(() => document.querySelectorAll('#grdCulvert tbody tr').length > 0);
  const rows = await page.$$eval('#grdCulvert tbody tr', (t) => t.map((r) => [...r.cells].map((c) => c.textContent)));
  assert.equal(rows.length, expected.rows.length);
  // The texts are the engine's "0.00" of corvane-cli's unrounded numbers.
  const near = (text, v) => assert.ok(Math.abs(Number.parseFloat(text) - v) <= 0.005 + 1e-9 && /^-?\d+\.\d\d$/.test(text), `${text} for ${v}`);
  rows.forEach((r, i) => {
    near(r[0], expected.rows[i].totalDischarge);
    near(r[3], expected.rows[i].headwaterElevation);
    assert.equal(r[8], expected.rows[i].control);
    assert.equal(r[9], expected.rows[i].flowType);
  });
  const greyed = await page.$$eval('#grdCulvert tbody tr', (t) => t.map((r) => r.cells[7].classList.contains('outside')));
  assert.deepEqual(greyed, expected.rows.map((r) => r.fullFlowOutsideRange));
  // The table with its grey cells, and the drawing, pass the audit the empty dialog passes.
  await page.addScriptTag({ content: fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8') });
  const audit = await page.evaluate(() => window.axe.run(document, { resultTypes: ['violations'] }));
  assert.deepEqual(audit.violations.filter((v) => v.impact === 'serious' || v.impact === 'critical').map((v) => v.id), []);
  const design = expected.rows.findIndex((r) => r.totalDischarge === expected.design.totalDischarge);
  assert.equal(await page.getAttribute(`#grdCulvert tbody tr:nth-child(${design + 1})`, 'aria-selected'), 'true');
  assert.match(await page.textContent('#lblCulvertSummary'), /^CULVERT: 1 x Circular 4\.00 ft/);
  assert.equal(await page.locator('#grfCulvert text', { hasText: 'Barrel at 100.00 cfs' }).count(), 1);
  await page.click('#grdCulvert tbody tr:nth-child(10)');
  assert.equal(await page.locator('#grfCulvert text', { hasText: 'Barrel at 200.00 cfs' }).count(), 1);
  const [csv] = await Promise.all([page.waitForEvent('download'), dialog.getByRole('button', { name: 'Export CSV' }).click()]);
  assert.equal(fs.readFileSync(await csv.path()).toString(),
               cli('culvert', '--diameter', '4', '--n', '0.013', '--length', '100', '--inlet-invert', '100.5', '--outlet-invert', '100',
                   '--discharge', '100', '--from', '20', '--to', '200', '--steps', '9', '--tailwater-depth', '2', '--crest', '108',
                   '--crest-length', '50', '--format', 'csv').out.toString());
  const [svg] = await Promise.all([page.waitForEvent('download'), dialog.getByRole('button', { name: 'Save Image (SVG)' }).click()]);
  assert.match(fs.readFileSync(await svg.path()).toString(), /Performance[^]*Road crest/);
  // Printed with the window open: its heading and case, the drawings, every row of the table.
  const sheet = (await pdfText(await page.pdf({ format: 'Letter', preferCSSPageSize: true })))
    .map((p) => p.map((items) => items.map((i) => i.s).join(' ').replace(/\s+/g, ' ').trim()).filter(Boolean)).flat();
  assert.equal(sheet[0], 'CULVERT');
  assert.match(sheet.join('\n'), /CULVERT: 1 x Circular 4\.00 ft/);
  for (const r of rows) assert.ok(sheet.some((line) => line.startsWith(r.slice(0, 4).join(' '))), `${r.join(' ')} printed`);
  // The crossing saved, read by corvane-cli, and opened again after the boxes were emptied.
  const [saved] = await Promise.all([page.waitForEvent('download'), dialog.getByRole('button', { name: 'Save…' }).click()]);
  const crossing = await saved.path();
  assert.deepEqual(cliJson('culvert', '--input', crossing).rows, expected.rows);
  await page.fill('#culvert-crest', '');
  await page.setInputFiles('#fileCrossing', { name: 'crossing.json', mimeType: 'application/json', buffer: fs.readFileSync(crossing) });
  await page.waitForFunction(() => document.getElementById('culvert-crest').value === '108');
  // A refused box: the engine's message, the table kept.
  await page.fill('#culvert-n', '0');
  await page.getByRole('button', { name: 'Calculate' }).click();
  const refusal = cliJson('culvert', '--diameter', '4', '--n', '0', '--length', '100', '--discharge', '100').messages[0];
  assert.equal((await messageBox(page)).title, refusal.title);
  assert.equal(await page.locator('#grdCulvert tbody tr').count(), rows.length);
  await page.keyboard.press('Escape');
  assert.deepEqual(errors, []);
  await context.close();
});

await step('a reload with the network off: the service worker serves the page', async () => {
  const { page, context, errors } = await newPage();
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null || (location.reload(), false), null, { timeout: 10_000 }).catch(() => {});
  await page.reload();
  await page.waitForSelector('body[data-ready]');
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  await context.setOffline(true);
  await page.reload();
  await page.waitForSelector('body[data-ready]');
  await typeWorkedExample(page);
  await page.keyboard.press('F9');
  assert.deepEqual(await gridTexts(page), cliJson('compute', ...worked).rows);
  const manifest = await page.evaluate(() => fetch('manifest.webmanifest').then((r) => r.json()));
  assert.equal(manifest.display, 'standalone');
  assert.deepEqual(errors, []);
  await context.close();
});

const axeSource = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
for (const colorScheme of ['light', 'dark']) {
  await step(`axe-core finds no serious or critical violation (${colorScheme}), 360 px and 1280 px`, async () => {
    for (const width of [360, 1280]) {
      const { page, context } = await newPage({ colorScheme, viewport: { width, height: 800 } });
      await typeWorkedExample(page);
      await page.keyboard.press('F9');
      await page.addScriptTag({ content: axeSource });
      const audit = async (what) => {
        const result = await page.evaluate(() => window.axe.run(document, { resultTypes: ['violations'] }));
        const bad = result.violations.filter((v) => v.impact === 'serious' || v.impact === 'critical');
        assert.deepEqual(bad.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`), [], what);
      };
      await audit('main window');
      for (const item of ['Long Section…', 'Rating Curve…', 'Hydraulic Jump…', 'Culvert…']) {
        await menu(page, 'Profile', item);
        await audit(item);
        await page.keyboard.press('Escape');
      }
      // Nothing wider than the screen but the grid, which scrolls in its own panel.
      assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= innerWidth), `no sideways scrolling at ${width} px`);
      await context.close();
    }
  });
}

await browser.close();
await server.close();
if (failures.length) {
  console.log(`${failures.length} failed: ${failures.join('; ')}`);
  process.exit(1);
}
