// SPDX-License-Identifier: GPL-3.0-or-later
// The main window in a page: every command goes to the engine's Session, and the page shows what
// the Session then holds. Texts, numbers, messages and file bytes are the engine's own.
import type { CorvaneModule, Message, Session, Shape, ShapeNames, Units } from '../corvane';
import {
  crossSectionSvg, jumpSvg, longSectionSvg, plotSvg, ratingSvg,
  type CrossSection, type JumpDrawing, type LongSection, type PlotSettings, type RatingRow,
} from './drawings';
import { layOutReport, type ReportLine } from './report';

declare const createCorvane: (options?: object) => Promise<CorvaneModule>;

const kBoxes = ['txtXL', 'txtQ', 'txtD', 'txtRN', 'txtSO', 'txtYCont', 'txtSlope'] as const;
const kLabels = ['lblNormalDepth', 'lblNormalArea', 'lblCriticalDepth', 'lblCriticalArea', 'lblControl'] as const;
// The channel types of the shape table, in the menu's order.
let shapes: ShapeNames[] = [];

const $ = <T extends HTMLElement = HTMLElement>(id: string) => document.getElementById(id) as T;

let session: Session;
let units: 'english' | 'si' = 'english';
let shape = '';
// The status bar shows a menu item's own help rather than its menu's text.
let itemHelpShown = false;
// The block of grid cells selected, as [row, col] of its two corners (rows from 1).
let anchor: [number, number] = [1, 0];
let focusCell: [number, number] = [1, 0];
let dataRows = 0;
const plot: PlotSettings = { orientation: 'portrait', area: false, thick: true, patterned: false, title: '', bottomTitle: '', leftTitle: '' };

// ---- messages -----------------------------------------------------------------------------

let messageChain = Promise.resolve();

function showMessage(m: Message): Promise<void> {
  const dialog = $<HTMLDialogElement>('dlgMessage');
  return new Promise((resolve) => {
    const back = document.activeElement as HTMLElement | null;
    $('dlgMessageTitle').textContent = m.title;
    $('dlgMessageText').textContent = m.text.replace(/\r\n?/g, '\n');
    dialog.dataset.icon = m.icon;
    dialog.addEventListener('close', () => {
      back?.focus?.();
      resolve();
    }, { once: true });
    dialog.showModal();
  });
}

// Shows the messages the last command left, one box after another; the analysis windows' JSON
// lists its own.
function flushMessages(listed?: Message[]): Promise<void> {
  const shown = JSON.parse(session.takeMessages()) as Message[];
  for (const m of listed ?? shown) messageChain = messageChain.then(() => showMessage(m));
  return messageChain;
}

// The question before Save, Export and Print on results of other inputs; Escape cancels.
function askStale(): Promise<'compute' | 'keep' | 'cancel'> {
  const dialog = $<HTMLDialogElement>('dlgStale');
  const question = JSON.parse(session.staleQuestion()) as Message;
  return new Promise((resolve) => {
    const back = document.activeElement as HTMLElement | null;
    $('dlgStaleTitle').textContent = question.title;
    $('dlgStaleText').textContent = question.text.replace(/\r\n?/g, '\n');
    dialog.dataset.icon = question.icon;
    dialog.returnValue = '';
    dialog.addEventListener('close', () => {
      back?.focus?.();
      const answer = dialog.returnValue;
      resolve(answer === 'compute' || answer === 'keep' ? answer : 'cancel');
    }, { once: true });
    dialog.showModal();
  });
}

// Whether a command that writes the profile out goes on: without a profile, the refusal; with
// results of other inputs, the answer to the question (a compute again is shown as one).
async function goOnWithProfile(command: 'save' | 'exportCsv' | 'print'): Promise<boolean> {
  if (!session.requireProfile(command)) {
    await flushMessages();
    return false;
  }
  if (!session.resultsStale()) return true;
  const choice = await askStale();
  const goOn = session.resolveStale(choice);
  if (choice === 'compute') showResults();
  await flushMessages();
  return goOn;
}

// ---- what the window shows ----------------------------------------------------------------

let stale = false;

// An empty status line says that the results are stale, while they are.
function setStatus(text: string) {
  $('pnlStatusBar').textContent = text || (stale ? session.staleNotice() : '');
}

// Results of other inputs are greyed, and the status line and the labels' tips say so.
function showStaleness() {
  const now = session.resultsStale();
  if (now === stale) return;
  stale = now;
  const notice = session.staleNotice();
  for (const panel of [$('pnlOutputs'), $('pnlGridBack')]) {
    panel.dataset.freshStatus ??= panel.dataset.status;
    panel.classList.toggle('stale', stale);
    panel.dataset.status = stale ? notice : panel.dataset.freshStatus;
  }
  for (const label of kLabels) $(label).title = stale ? notice : '';
  if (stale) setStatus(notice);
  else if ($('pnlStatusBar').textContent === notice) setStatus('');
}

function showCaptions() {
  const view = JSON.parse(session.viewJson());
  units = view.units;
  shape = view.shape;
  const title = $('lblChanTitle');
  title.textContent = view.title;
  title.classList.toggle('blinking', view.view.titleBlinking);
  $('lblDiamWidth').textContent = view.view.diamWidthCaption;
  $('lblSides').textContent = view.view.sideCaption;
  $('pnlSides').hidden = !view.view.sideRowVisible;
  shapes.forEach((s, i) => $(`mnuChannelType${i + 1}`).setAttribute('aria-checked', String(s.name === shape)));
  $('mnuEnglish').setAttribute('aria-checked', String(units === 'english'));
  $('mnuSI').setAttribute('aria-checked', String(units === 'si'));
  for (const span of document.querySelectorAll<HTMLElement>('.unit[data-english]')) span.textContent = span.dataset[units === 'english' ? 'english' : 'si'] ?? '';
  $('pnlInputs').dataset.status = units === 'english' ? 'Enter the channel geometry, using feet and cfs.'
                                                      : 'Enter the channel geometry, using meters and cubic meters per second.';
  const head = $('grdFlowData').querySelector('thead tr') as HTMLElement;
  head.replaceChildren(...view.view.headings.map((h: string) => Object.assign(document.createElement('th'), { scope: 'col', textContent: h })));
  showStaleness();
}

interface Shown {
  title: string;
  inputs: Record<string, string>;
  results: Record<string, string>;
  rows: string[][];
}

const kInputKeys = ['length', 'discharge', 'width', 'n', 'slope', 'control', 'side'];
const kResultKeys = ['normalDepth', 'normalArea', 'criticalDepth', 'criticalArea', 'control'];

// The boxes, the labels and the grid in one call to the engine.
function showResults() {
  const shown = JSON.parse(session.shownJson()) as Shown;
  kBoxes.forEach((box, i) => {
    const input = $<HTMLInputElement>(box);
    const text = shown.inputs[kInputKeys[i]] ?? '';
    if (input.value !== text) input.value = text;
  });
  kLabels.forEach((label, i) => { $(label).textContent = shown.results[kResultKeys[i]] ?? ''; });
  // The rows there are stay and take the new texts: a compute redraws only what changed.
  const body = $('grdFlowData').querySelector('tbody') as HTMLTableSectionElement;
  shown.rows.forEach((row, r) => {
    let tr = body.rows[r];
    if (!tr) {
      tr = body.insertRow();
      for (let c = 0; c < 7; ++c) tr.insertCell();
    }
    row.forEach((text, c) => {
      const td = tr.cells[c];
      if (td.textContent !== text) td.textContent = text;
    });
  });
  while (body.rows.length > shown.rows.length) body.deleteRow(shown.rows.length);
  dataRows = shown.rows.length;
  anchor = [1, 0];
  focusCell = [1, 0];
  showSelection();
  showStaleness();
}

function showAll() {
  showCaptions();
  showResults();
}

// ---- the boxes ----------------------------------------------------------------------------

function onBoxInput(box: string, input: HTMLInputElement) {
  session.setBoxText(box, input.value);
  const kept = session.boxText(box);
  if (kept !== input.value) input.value = kept;
  showStaleness();
  void flushMessages();
}

// Enter walks the boxes shown from top to bottom and back to the first, as the window's does.
function nextBox(box: string): string {
  const shown = kBoxes.filter((b) => !(b === 'txtSlope' && $('pnlSides').hidden));
  return shown[(shown.indexOf(box as (typeof kBoxes)[number]) + 1) % shown.length];
}

// ---- commands -----------------------------------------------------------------------------

function download(bytes: Uint8Array, name: string, type: string) {
  const url = URL.createObjectURL(new Blob([bytes], { type }));
  const a = Object.assign(document.createElement('a'), { href: url, download: name });
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10_000);
}

function compute() {
  const t0 = performance.now();
  session.compute();
  performance.measure('corvane-engine-compute', { start: t0, end: performance.now() });
  showResults();
  performance.measure('corvane-compute', { start: t0, end: performance.now() });
  void flushMessages();
}

async function openFile(file: File) {
  const bytes = new Uint8Array(await file.arrayBuffer());
  session.openFlo(bytes, file.name);
  showAll();
  await flushMessages();
}

async function save() {
  if (!(await goOnWithProfile('save'))) return;
  const bytes = session.saveFlo();
  if (bytes.length) {
    const name = session.saveName() || 'profile.flo';
    download(bytes, name, 'application/octet-stream');
    session.savedAs(name);
  }
  void flushMessages();
}

async function exportCsv() {
  if (!(await goOnWithProfile('exportCsv'))) return;
  const bytes = session.exportCsv();
  if (bytes.length) download(bytes, session.exportName() || 'profile.csv', 'text/csv');
  void flushMessages();
}

function selectedText(): string {
  return session.copyText(anchor[0], anchor[1], focusCell[0], focusCell[1]);
}

async function copy() {
  const text = selectedText();
  if (!text) return;
  try {
    await navigator.clipboard.writeText(text);
  } catch {
    const area = Object.assign(document.createElement('textarea'), { value: text });
    document.body.append(area);
    area.select();
    document.execCommand('copy');
    area.remove();
  }
}

function plotData(): { rows: number[][]; longSection: LongSection | null } | null {
  return JSON.parse(session.drawingJson());
}

const lengthUnit = () => (units === 'english' ? 'ft' : 'm');
const flowUnit = () => (units === 'english' ? 'cfs' : 'm³/s');

function plotPicture(width?: number, height?: number): string {
  const data = plotData();
  const legends = [1, 2, 3, 4, 5].map((c) => session.cellText(0, c));
  return data ? plotSvg(data.rows, legends, plot, width, height) : '';
}

function openPlot() {
  if (!session.requireProfile('plot')) return void flushMessages();
  // Each plot takes the channel title and the unit's axis title afresh; the rest stays.
  plot.title = session.labelText('lblChanTitle');
  plot.bottomTitle = units === 'english' ? 'Channel Length, ft' : 'Channel Length, m';
  $('grfPlot').innerHTML = plotPicture();
  $<HTMLDialogElement>('frmPlot').showModal();
}

function openPlotSetup() {
  const setup = $<HTMLDialogElement>('frmPlotSetup');
  const fill = (id: string, text: string, check: string) => {
    const box = $<HTMLInputElement>(id);
    if (box.value !== text) {
      box.value = text;
      $<HTMLInputElement>(check).checked = true;
    }
  };
  fill('txtGraphTitle', plot.title, 'chkGraph');
  fill('txtBottomTitle', plot.bottomTitle, 'chkXaxis');
  fill('txtLeftTitle', plot.leftTitle, 'chkYaxis');
  lineStylesEnabled();
  setup.returnValue = '';
  setup.showModal();
}

function lineStylesEnabled() {
  const area = $<HTMLInputElement>('optArea').checked;
  for (const id of ['optThickLines', 'optThinLines', 'optPtrnLines']) $<HTMLInputElement>(id).disabled = area;
}

function applyPlotSetup() {
  const checked = (id: string) => $<HTMLInputElement>(id).checked;
  plot.orientation = checked('optPortrait') ? 'portrait' : 'landscape';
  plot.area = !checked('optLine');
  if (checked('optThickLines')) Object.assign(plot, { patterned: false, thick: true });
  else if (checked('optThinLines')) Object.assign(plot, { patterned: false, thick: false });
  else plot.patterned = true;
  if (checked('chkGraph')) plot.title = $<HTMLInputElement>('txtGraphTitle').value;
  if (checked('chkXaxis')) plot.bottomTitle = $<HTMLInputElement>('txtBottomTitle').value;
  if (checked('chkYaxis')) plot.leftTitle = $<HTMLInputElement>('txtLeftTitle').value;
  $('grfPlot').innerHTML = plotPicture();
}

let longSectionRow = 0;

function openLongSection() {
  if (!session.requireProfile('longSection')) return void flushMessages();
  const ls = plotData()?.longSection;
  if (!ls) return;
  const title = session.labelText('lblChanTitle');
  $('lblProfileCaption').textContent = ls.caption;
  $('picLongSection').innerHTML = longSectionSvg(ls, lengthUnit(), title);
  const analysis = JSON.parse(session.analysisJson());
  const u = lengthUnit();
  const table = $('grdLongSection');
  (table.querySelector('thead tr') as HTMLElement).replaceChildren(
    ...[`Station, ${u}`, `Depth, ${u}`, `Water Surface, ${u}`, `Energy Line, ${u}`, 'Froude Number', 'Regime']
      .map((h) => Object.assign(document.createElement('th'), { scope: 'col', textContent: h })));
  (table.querySelector('tbody') as HTMLElement).replaceChildren(...analysis.rows.map((r: Record<string, string>, i: number) => {
    const tr = document.createElement('tr');
    tr.tabIndex = i === 0 ? 0 : -1;
    tr.dataset.row = String(i);
    for (const t of [r.station, session.cellText(i + 1, 1), r.surface, r.energyLine, r.froude, r.regime])
      tr.append(Object.assign(document.createElement('td'), { textContent: t }));
    return tr;
  }));
  chooseLongSectionRow(0);
  $<HTMLDialogElement>('frmLongSection').showModal();
}

function chooseLongSectionRow(row: number) {
  const rows = [...$('grdLongSection').querySelectorAll<HTMLElement>('tbody tr')];
  if (!rows.length) return;
  longSectionRow = Math.max(0, Math.min(rows.length - 1, row));
  rows.forEach((tr, i) => {
    tr.setAttribute('aria-selected', String(i === longSectionRow));
    tr.tabIndex = i === longSectionRow ? 0 : -1;
  });
  const cs = JSON.parse(session.crossSectionJson(longSectionRow)) as CrossSection | null;
  const station = (rows[longSectionRow] as HTMLTableRowElement).cells[0].textContent;
  $('picCrossSection').innerHTML = cs ? crossSectionSvg(cs, lengthUnit(), `Station ${station} ${lengthUnit()}`) : '';
}

function openRating() {
  const defaults = JSON.parse(session.ratingDefaults());
  if (!defaults) return void flushMessages();
  $<HTMLInputElement>('txtFrom').value = defaults.from;
  $<HTMLInputElement>('txtTo').value = defaults.to;
  $<HTMLInputElement>('txtSteps').value = defaults.steps;
  $('grfRating').innerHTML = '';
  (($('grdRating').querySelector('tbody')) as HTMLElement).replaceChildren();
  $<HTMLDialogElement>('frmRating').showModal();
  if (defaults.from) calculateRating();
}

function calculateRating() {
  const value = (id: string) => $<HTMLInputElement>(id).value;
  const rating = JSON.parse(session.ratingJson(value('txtFrom'), value('txtTo'), value('txtSteps')));
  void flushMessages(rating.messages);
  if (!rating.rows?.length) return;
  const u = lengthUnit(), q = flowUnit();
  const headings = [`Discharge, ${q}`, `Normal Depth, ${u}`, `Normal Area, ${u}²`, `Critical Depth, ${u}`, `Critical Area, ${u}²`,
                    `Velocity, ${u}/s`, 'Froude Number', 'Message'];
  (($('grdRating').querySelector('thead tr')) as HTMLElement).replaceChildren(
    ...headings.map((h) => Object.assign(document.createElement('th'), { scope: 'col', textContent: h })));
  (($('grdRating').querySelector('tbody')) as HTMLElement).replaceChildren(...rating.rows.map((r: Record<string, string | null>) => {
    const tr = document.createElement('tr');
    for (const k of ['discharge', 'normalDepth', 'normalArea', 'criticalDepth', 'criticalArea', 'normalVelocity', 'froude', 'message'])
      tr.append(Object.assign(document.createElement('td'), { textContent: r[k] ?? '' }));
    return tr;
  }));
  $('grfRating').innerHTML = ratingSvg(rating.rows as RatingRow[], u, q, session.labelText('lblChanTitle'));
}

function openJump() {
  const defaults = JSON.parse(session.jumpDefaults());
  if (!defaults) return void flushMessages();
  $<HTMLInputElement>('txtUpstream').value = defaults.upstream;
  $<HTMLInputElement>('txtDownstream').value = defaults.downstream;
  $<HTMLDialogElement>('frmJump').showModal();
  locateJump();
}

function locateJump() {
  const up = $<HTMLInputElement>('txtUpstream').value, down = $<HTMLInputElement>('txtDownstream').value;
  const result = JSON.parse(session.jumpJson(up, down));
  void flushMessages(result.messages);
  const u = lengthUnit();
  const j = result.jump;
  $('lblOutcome').textContent =
    result.outcome === 'jump' && j
      ? `Jump at ${j.station} ${u} from the upstream end: depth ${j.depthBefore} ${u} before, ${j.depthAfter} ${u} after; ` +
        `Froude number before ${j.froudeBefore}; energy loss ${j.energyLoss} ${u}; length about ${j.length} ${u}.`
      : result.outcome === 'swept out' ? 'Swept out: no jump in the channel'
      : result.outcome === 'drowned' ? 'Drowned: the tailwater submerges the gate' : '';
  const drawing = JSON.parse(session.jumpDrawingJson(up, down)) as JumpDrawing | null;
  $('grfJump').innerHTML = drawing ? jumpSvg(drawing, session.labelText('lblChanTitle')) : '';
}

// Paper: the report's lines as the engine gives them, and a drawing on a page of its own.
function printOut(drawing: string, landscape = false, withReport = true) {
  const today = new Date().toLocaleDateString(undefined, { weekday: 'long', month: 'long', day: 'numeric', year: 'numeric' });
  const report = $('printReport');
  if (withReport) layOutReport(report, JSON.parse(session.reportJson(today)) as ReportLine[]);
  else report.replaceChildren();
  const page = $('printDrawing');
  page.innerHTML = drawing;
  page.classList.toggle('landscape', landscape);
  window.print();
}

async function print() {
  if (!(await goOnWithProfile('print'))) return;
  printOut(plotPicture(), plot.orientation === 'landscape');
}

function saveImage(figure: HTMLElement, name: string, kind: 'svg' | 'png') {
  const svg = figure.querySelector('svg');
  if (!svg) return;
  const text = '<?xml version="1.0" encoding="UTF-8"?>\n' + new XMLSerializer().serializeToString(svg);
  if (kind === 'svg') return download(new TextEncoder().encode(text), `${name}.svg`, 'image/svg+xml');
  const image = new Image();
  const url = URL.createObjectURL(new Blob([text], { type: 'image/svg+xml' }));
  image.onload = () => {
    const canvas = Object.assign(document.createElement('canvas'), { width: image.width * 2, height: image.height * 2 });
    const g = canvas.getContext('2d') as CanvasRenderingContext2D;
    g.scale(2, 2);
    g.drawImage(image, 0, 0);
    URL.revokeObjectURL(url);
    canvas.toBlob((blob) => blob && blob.arrayBuffer().then((b) => download(new Uint8Array(b), `${name}.png`, 'image/png')), 'image/png');
  };
  image.src = url;
}

function openHelp() {
  const frame = $<HTMLIFrameElement>('helpFrame');
  if (!frame.src) frame.src = 'corvane-help.html';
  $<HTMLDialogElement>('frmHelp').showModal();
}

function openCustomName() {
  const dialog = $<HTMLDialogElement>('frmChanName');
  const preselect = session.customNamePreselection();
  for (const radio of dialog.querySelectorAll<HTMLInputElement>('input[name=optChannelType]')) radio.checked = radio.value === preselect;
  $<HTMLInputElement>('txtNewlbl').value = session.customNameProposal();
  dialog.returnValue = '';
  dialog.showModal();
  $<HTMLInputElement>('txtNewlbl').select();
}

const commands: Record<string, (el?: HTMLElement) => void> = {
  open: () => $<HTMLInputElement>('fileOpen').click(),
  save: () => void save(),
  print: () => void print(),
  exportCsv: () => void exportCsv(),
  copy: () => void copy(),
  shape: (el) => {
    session.selectChannelType((el?.dataset.shape ?? '') as Shape);
    showCaptions();
  },
  units: (el) => {
    session.chooseUnits((el?.dataset.units ?? '') as Units);
    showCaptions();
  },
  customName: openCustomName,
  compute,
  plot: openPlot,
  longSection: openLongSection,
  rating: openRating,
  jump: openJump,
  help: openHelp,
  about: () => $<HTMLDialogElement>('frmAbout').showModal(),
};

// ---- menus --------------------------------------------------------------------------------

function closeMenus(except?: HTMLElement) {
  for (const title of document.querySelectorAll<HTMLElement>('.menu-title')) {
    if (title === except) continue;
    title.setAttribute('aria-expanded', 'false');
    (title.nextElementSibling as HTMLElement).hidden = true;
  }
}

function openMenu(title: HTMLElement, focusItem: 'first' | 'last' | null) {
  closeMenus(title);
  title.setAttribute('aria-expanded', 'true');
  const items = title.nextElementSibling as HTMLElement;
  items.hidden = false;
  setStatus(title.dataset.status ?? '');
  itemHelpShown = false;
  const list = [...items.querySelectorAll<HTMLElement>('[role^=menuitem]')];
  if (focusItem) (focusItem === 'first' ? list[0] : list[list.length - 1]).focus();
}

// The Channel Type menu's items before Custom Channel Name, and the dialog's options.
function buildShapes() {
  const name = $('mnuChannelName');
  shapes.forEach((s, i) => {
    const item = Object.assign(document.createElement('button'), { id: `mnuChannelType${i + 1}`, textContent: s.menu });
    item.setAttribute('role', 'menuitemradio');
    item.setAttribute('aria-checked', 'false');
    Object.assign(item.dataset, { command: 'shape', shape: s.name }, s.help ? { status: s.help } : {});
    name.before(item);
  });
  $('frmChanName').querySelector('.options')?.replaceChildren(...shapes.map((s) => {
    const label = document.createElement('label');
    const radio = Object.assign(document.createElement('input'), { type: 'radio', name: 'optChannelType', value: s.name });
    label.append(radio, ` ${s.option}`);
    return label;
  }));
}

function wireMenus() {
  // Marks and shortcuts are shown, not named: the names stay the menu's captions.
  for (const item of document.querySelectorAll<HTMLElement>('.menu-items [aria-checked]'))
    item.prepend(Object.assign(document.createElement('span'), { className: 'mark', textContent: '✓', ariaHidden: 'true' }));
  for (const item of document.querySelectorAll<HTMLElement>('.menu-items [data-keys]')) {
    item.setAttribute('aria-keyshortcuts', (item.dataset.keys ?? '').replace('Ctrl', 'Control'));
    item.append(Object.assign(document.createElement('kbd'), { textContent: item.dataset.keys, ariaHidden: 'true' }));
  }
  const titles = [...document.querySelectorAll<HTMLElement>('.menu-title')];
  titles.forEach((title, i) => {
    title.addEventListener('click', () => {
      if (title.getAttribute('aria-expanded') === 'true') closeMenus();
      else openMenu(title, null);
    });
    title.addEventListener('keydown', (e) => {
      const go = (d: number) => { titles[(i + d + titles.length) % titles.length].focus(); };
      if (e.key === 'ArrowDown' || e.key === 'Enter' || e.key === ' ') { e.preventDefault(); openMenu(title, 'first'); }
      else if (e.key === 'ArrowUp') { e.preventDefault(); openMenu(title, 'last'); }
      else if (e.key === 'ArrowRight') { e.preventDefault(); go(1); }
      else if (e.key === 'ArrowLeft') { e.preventDefault(); go(-1); }
      else if (e.key === 'Escape') closeMenus();
    });
    const items = title.nextElementSibling as HTMLElement;
    items.addEventListener('keydown', (e) => {
      const list = [...items.querySelectorAll<HTMLElement>('[role^=menuitem]')];
      const at = list.indexOf(document.activeElement as HTMLElement);
      const move = (d: number) => { e.preventDefault(); list[(at + d + list.length) % list.length].focus(); };
      if (e.key === 'ArrowDown') move(1);
      else if (e.key === 'ArrowUp') move(-1);
      else if (e.key === 'Home') { e.preventDefault(); list[0].focus(); }
      else if (e.key === 'End') { e.preventDefault(); list[list.length - 1].focus(); }
      else if (e.key === 'Escape' || e.key === 'Tab') { if (e.key === 'Escape') { e.preventDefault(); title.focus(); } closeMenus(); }
      else if (e.key === 'ArrowRight' || e.key === 'ArrowLeft') {
        e.preventDefault();
        const next = titles[(i + (e.key === 'ArrowRight' ? 1 : -1) + titles.length) % titles.length];
        openMenu(next, 'first');
      }
    });
  });
  document.addEventListener('click', (e) => {
    if (!(e.target as HTMLElement).closest('.menu')) closeMenus();
  });
}

function wireCommands() {
  document.addEventListener('click', (e) => {
    const el = (e.target as HTMLElement).closest<HTMLElement>('[data-command]');
    if (!el) return;
    const command = el.dataset.command as string;
    const title = el.closest('.menu')?.querySelector<HTMLElement>('.menu-title');
    closeMenus();
    // Keyboard users go back where they were: the menu's title.
    if (title && el.closest('.menu-items')) title.focus();
    commands[command]?.(el);
  });
  document.addEventListener('keydown', (e) => {
    if (document.querySelector('dialog[open]')) return;
    const ctrl = e.ctrlKey || e.metaKey;
    const run = (command: string) => { e.preventDefault(); closeMenus(); commands[command](); };
    if (e.key === 'F9') run('compute');
    else if (e.key === 'F1') run('help');
    else if (ctrl && !e.shiftKey && !e.altKey && e.key.toLowerCase() === 'o') run('open');
    else if (ctrl && !e.shiftKey && !e.altKey && e.key.toLowerCase() === 's') run('save');
    else if (ctrl && !e.shiftKey && !e.altKey && e.key.toLowerCase() === 'p') run('print');
  });
}

// ---- the grid -----------------------------------------------------------------------------

function showSelection() {
  const [r1, r2] = [Math.min(anchor[0], focusCell[0]), Math.max(anchor[0], focusCell[0])];
  const [c1, c2] = [Math.min(anchor[1], focusCell[1]), Math.max(anchor[1], focusCell[1])];
  const rows = $('grdFlowData').querySelectorAll('tbody tr');
  rows.forEach((tr, i) => [...(tr as HTMLTableRowElement).cells].forEach((td, c) => {
    const on = i + 1 >= r1 && i + 1 <= r2 && c >= c1 && c <= c2;
    td.classList.toggle('selected', on);
  }));
}

function wireGrid() {
  const grid = $('grdFlowData');
  grid.addEventListener('mousedown', (e) => {
    const td = (e.target as HTMLElement).closest('td');
    if (!td) return;
    const cell: [number, number] = [(td.parentElement as HTMLTableRowElement).sectionRowIndex + 1, td.cellIndex];
    focusCell = cell;
    if (!e.shiftKey) anchor = cell;
    showSelection();
  });
  grid.addEventListener('keydown', (e) => {
    if (!dataRows) return;
    const moves: Record<string, [number, number]> = { ArrowUp: [-1, 0], ArrowDown: [1, 0], ArrowLeft: [0, -1], ArrowRight: [0, 1] };
    if (e.key in moves) {
      e.preventDefault();
      const [dr, dc] = moves[e.key];
      focusCell = [Math.max(1, Math.min(dataRows, focusCell[0] + dr)), Math.max(0, Math.min(6, focusCell[1] + dc))];
      if (!e.shiftKey) anchor = focusCell;
      showSelection();
    } else if ((e.ctrlKey || e.metaKey) && e.key.toLowerCase() === 'a') {
      e.preventDefault();
      anchor = [1, 0];
      focusCell = [dataRows, 6];
      showSelection();
    }
  });
  grid.addEventListener('copy', (e) => {
    const text = selectedText();
    if (!text || !e.clipboardData) return;
    e.preventDefault();
    e.clipboardData.setData('text/plain', text);
  });
}

// ---- status help --------------------------------------------------------------------------

// A menu item with status help of its own shows it; moving on to one without brings back what
// its menu showed, and the others leave the bar as it is.
function showItemHelp(item: HTMLElement) {
  const help = item.dataset.status ?? '';
  const title = item.closest('.menu')?.querySelector<HTMLElement>('.menu-title');
  if (help) setStatus(help);
  else if (itemHelpShown) setStatus(title?.dataset.status ?? '');
  itemHelpShown = help !== '';
}

function wireStatus() {
  // Moving over a label, a box or the bar itself changes nothing; the bare window clears it.
  document.addEventListener('mouseover', (e) => {
    const target = e.target as HTMLElement;
    const item = target.closest<HTMLElement>('.menu-items [role^=menuitem]');
    if (item) showItemHelp(item);
    if (target.closest('dialog, .menu-items')) return;
    if (target.closest('label, input, dt, dd, #pnlStatusBar, legend, .legend, .menu')) return;
    const helped = target.closest<HTMLElement>('[data-status]');
    setStatus(helped?.dataset.status ?? '');
  });
  // Keyboard users get the same help where the focus arrives.
  document.addEventListener('focusin', (e) => {
    const item = (e.target as HTMLElement).closest<HTMLElement>('.menu-items [role^=menuitem]');
    if (item) return showItemHelp(item);
    const helped = (e.target as HTMLElement).closest<HTMLElement>('[data-status]');
    if (helped && !helped.closest('dialog') && !helped.classList.contains('menu-title')) setStatus(helped.dataset.status ?? '');
  });
}

// ---- dialogs ------------------------------------------------------------------------------

function wireDialogs() {
  const chanName = $<HTMLDialogElement>('frmChanName');
  // OK applies as it is pressed: the close event comes a task later, and a key pressed in between
  // (Ctrl+P, say) must already see the new title.
  const applyCustomName = () => {
    const chosen = chanName.querySelector<HTMLInputElement>('input[name=optChannelType]:checked');
    session.applyCustomName($<HTMLInputElement>('txtNewlbl').value, (chosen?.value ?? '') as Shape | '');
    showCaptions();
  };
  chanName.querySelector('form')?.addEventListener('submit', (e) => { if (e.submitter?.id === 'cmdOK') applyCustomName(); });
  chanName.addEventListener('close', () => setStatus('Choose a channel type and enter a channel name.'));
  // Enter on an option button confirms, as in the text box.
  chanName.addEventListener('keydown', (e) => {
    if (e.key === 'Enter' && (e.target as HTMLInputElement).type === 'radio') {
      e.preventDefault();
      applyCustomName();
      chanName.close('ok');
    }
  });

  const setup = $<HTMLDialogElement>('frmPlotSetup');
  // OK applies at once, as it is pressed: the close event comes a task later.
  setup.querySelector('form')?.addEventListener('submit', (e) => { if (e.submitter?.id === 'cmdOk') applyPlotSetup(); });
  for (const id of ['optLine', 'optArea']) $(id).addEventListener('change', lineStylesEnabled);
  for (const [box, check] of [['txtGraphTitle', 'chkGraph'], ['txtBottomTitle', 'chkXaxis'], ['txtLeftTitle', 'chkYaxis']]) {
    $(box).addEventListener('input', () => { $<HTMLInputElement>(check).checked = true; });
    $(box).addEventListener('focus', () => $<HTMLInputElement>(box).select());
  }
  // A double-click on an option confirms the dialog.
  setup.addEventListener('dblclick', (e) => {
    if (!(e.target as HTMLElement).closest('label, input[type=radio]')) return;
    applyPlotSetup();
    setup.close('ok');
  });

  const figures: Record<string, [string, () => string]> = {
    frmPlot: ['grfPlot', () => 'Water Surface Profile'],
    frmLongSection: ['picLongSection', () => 'Long Section'],
    frmRating: ['grfRating', () => 'Rating Curve'],
    frmJump: ['grfJump', () => 'Hydraulic Jump'],
  };
  for (const dialog of document.querySelectorAll<HTMLDialogElement>('dialog.drawing')) {
    dialog.addEventListener('click', (e) => {
      const action = (e.target as HTMLElement).closest<HTMLElement>('[data-action]')?.dataset.action;
      const [figureId, name] = figures[dialog.id] ?? ['', () => ''];
      if (action === 'close') dialog.close();
      else if (action === 'customize') openPlotSetup();
      else if (action === 'saveSvg' || action === 'savePng') saveImage($(figureId), name(), action === 'saveSvg' ? 'svg' : 'png');
      else if (action === 'print') {
        let drawing = $(figureId).innerHTML;
        if (dialog.id === 'frmLongSection') drawing += $('picCrossSection').innerHTML;
        printOut(drawing, dialog.id === 'frmPlot' && plot.orientation === 'landscape', false);
      }
    });
  }
  $('frmRating').querySelector('form')?.addEventListener('submit', (e) => { e.preventDefault(); calculateRating(); });
  $('frmJump').querySelector('form')?.addEventListener('submit', (e) => { e.preventDefault(); locateJump(); });
  // F9 in an analysis window computes the main window's profile again.
  for (const id of ['frmLongSection', 'frmRating', 'frmJump', 'frmPlot'])
    $(id).addEventListener('keydown', (e) => {
      if (e.key !== 'F9') return;
      e.preventDefault();
      compute();
    });
  const rows = $('grdLongSection');
  rows.addEventListener('click', (e) => {
    const tr = (e.target as HTMLElement).closest<HTMLElement>('tbody tr');
    if (tr) chooseLongSectionRow(Number(tr.dataset.row));
  });
  rows.addEventListener('keydown', (e) => {
    const d = e.key === 'ArrowDown' ? 1 : e.key === 'ArrowUp' ? -1 : 0;
    if (!d) return;
    e.preventDefault();
    chooseLongSectionRow(longSectionRow + d);
    rows.querySelector<HTMLElement>(`tbody tr[data-row="${longSectionRow}"]`)?.focus();
  });
}

// ---- files from outside -------------------------------------------------------------------

function wireFiles() {
  const input = $<HTMLInputElement>('fileOpen');
  input.addEventListener('change', () => {
    const file = input.files?.[0];
    input.value = '';
    if (file) void openFile(file);
  });
  const zone = $('dropZone');
  let depth = 0;
  document.addEventListener('dragenter', (e) => {
    if (!e.dataTransfer?.types.includes('Files')) return;
    ++depth;
    zone.hidden = false;
  });
  document.addEventListener('dragleave', () => { if (--depth <= 0) { depth = 0; zone.hidden = true; } });
  document.addEventListener('dragover', (e) => { if (e.dataTransfer?.types.includes('Files')) e.preventDefault(); });
  document.addEventListener('drop', (e) => {
    e.preventDefault();
    depth = 0;
    zone.hidden = true;
    const file = e.dataTransfer?.files[0];
    if (file) void openFile(file);
  });
}

async function start() {
  const corvane = await createCorvane();
  session = new corvane.Session();
  shapes = JSON.parse(corvane.shapes()) as ShapeNames[];
  buildShapes();
  for (const box of kBoxes) {
    const input = $<HTMLInputElement>(box);
    input.addEventListener('input', () => onBoxInput(box, input));
    input.addEventListener('focus', () => input.select());
    input.addEventListener('keydown', (e) => {
      if (e.key !== 'Enter') return;
      e.preventDefault();
      $(nextBox(box)).focus();
    });
  }
  wireMenus();
  wireCommands();
  wireGrid();
  wireStatus();
  wireDialogs();
  wireFiles();
  showAll();
  $('txtXL').focus();
  // What the benchmark reads: the module's memory beside the JavaScript heap.
  (window as unknown as { corvaneMemory: () => number }).corvaneMemory = () => (corvane as unknown as { HEAP8?: Int8Array }).HEAP8?.length ?? 0;
  performance.mark('corvane-ready');
  document.body.dataset.ready = 'true';
  if ('serviceWorker' in navigator) navigator.serviceWorker.register('sw.js').catch(() => {});
}

void start();
