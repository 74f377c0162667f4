// SPDX-License-Identifier: GPL-3.0-or-later
// The main window in a page: every command goes to the engine's Session, and the page shows what
// the Session then holds. Texts, numbers, messages and file bytes are the engine's own.
import type { CorvaneModule, Message, Session, Shape, ShapeNames, Units } from '../corvane';
import {
  crossSectionSvg, culvertSvg, escapeXml, jumpSvg, longSectionSvg, plotSvg, ratingSvg,
  type CrossSection, type CulvertDrawing, type CulvertRowNumbers, type JumpDrawing, type LongSection, type PlotSettings,
  type RatingRow,
} from './drawings';
import { layOutReport, type ReportLine } from './report';

declare const createCorvane: (options?: object) => Promise<CorvaneModule>;

const kBoxes = ['txtXL', 'txtQ', 'txtD', 'txtRN', 'txtSO', 'txtYCont', 'txtSlope'] as const;
const kLabels = ['lblNormalDepth', 'lblNormalArea', 'lblCriticalDepth', 'lblCriticalArea', 'lblControl'] as const;
// The channel types of the shape table, in the menu's order.
let shapes: ShapeNames[] = [];

const $ = <T extends HTMLElement = HTMLElement>(id: string) => document.getElementById(id) as T;

let corvane: CorvaneModule;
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
  title.title = view.title;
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
  remember();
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
  if (session) remember();
}

function showAll() {
  showCaptions();
  showResults();
}

// ---- work kept: across reloads, in a link ---------------------------------------------------

// The window's state as corvane-cli's options name it: what a reload restores and a link carries.
// A profile shown is kept as its profile file (base64), which brings back its very texts.
interface WindowState {
  units: string; shape: string | null; title: string; boxes: Record<string, string>; computed: boolean; flo?: string;
  controlBeforeCompute?: string | null;
}
const kStateKey = 'corvane-window';
// A profile shown that was neither saved nor opened: leaving the page asks first.
let unsaved = false;

function windowState(): WindowState {
  const boxes: Record<string, string> = {};
  for (const key of kInputKeys) boxes[key] = session.boxText(key);
  const state: WindowState = { units, shape: shape || null, title: session.labelText('lblChanTitle'), boxes, computed: dataRows > 0 };
  // The control depth a compute wrote in is no input: the link leaves it to the compute again.
  if (state.computed && controlBeforeCompute !== null) state.boxes.control = controlBeforeCompute;
  return state;
}
// The control depth's box as it was when Compute was pressed; null when no profile was computed.
let controlBeforeCompute: string | null = null;

// Written once the window has settled (and whenever the page is hidden or left), not on every
// keystroke or compute: a compute stays as fast as without it.
let rememberTimer = 0;
function remember() {
  if (!rememberTimer) rememberTimer = window.setTimeout(rememberNow, 300);
}

function rememberNow() {
  window.clearTimeout(rememberTimer);
  rememberTimer = 0;
  if (!session) return;
  try {
    const state = windowState();
    for (const key of kInputKeys) state.boxes[key] = session.boxText(key);
    // Only where Save would write (no box of the six empty): else it would show its refusal.
    const savable = state.computed && kInputKeys.slice(0, 6).every((key) => state.boxes[key] !== '');
    if (savable) {
      // In blocks: a long title makes a file too large for one call's arguments.
      const bytes = session.saveFlo();
      let binary = '';
      for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
      state.flo = btoa(binary);
    }
    state.controlBeforeCompute = controlBeforeCompute;
    localStorage.setItem(kStateKey, JSON.stringify(state));
  } catch {
    // storage full or refused: the page works on without it
  }
}

// Through the window's own commands and input filter, so that a bad text gets its message.
function applyState(state: Partial<WindowState>) {
  if (state.flo) {
    session.openFlo(Uint8Array.from(atob(state.flo), (c) => c.charCodeAt(0)), '');
    controlBeforeCompute = state.controlBeforeCompute ?? null;
    // The boxes as they were left, edited after the compute or not.
    for (const key of kInputKeys) {
      const text = state.boxes?.[key];
      if (typeof text === 'string' && text !== session.boxText(key)) session.setBoxText(key, text);
    }
    return;
  }
  if (state.units === 'english' || state.units === 'si') session.chooseUnits(state.units);
  if (state.shape && session.selectChannelType(state.shape as Shape) && state.title && state.title !== session.labelText('lblChanTitle'))
    session.applyCustomName(state.title, '');
  for (const key of kInputKeys) {
    const text = state.boxes?.[key];
    if (typeof text === 'string' && text !== '') session.setBoxText(key, text);
  }
  if (state.computed) session.compute();
}

// A case from the address (?shape=circular&length=300&...&compute), else the one kept from the
// last visit; the address is cleared after, so that a reload keeps later work.
function restoreState() {
  const query = new URLSearchParams(location.search);
  if ([...query.keys()].some((k) => k === 'shape' || k === 'units' || kInputKeys.includes(k))) {
    const boxes: Record<string, string> = {};
    for (const key of kInputKeys) boxes[key] = query.get(key) ?? '';
    applyState({ units: query.get('units') ?? undefined, shape: query.get('shape'), title: query.get('title') ?? '', boxes,
                 computed: query.has('compute') });
    history.replaceState(null, '', location.pathname);
    return;
  }
  try {
    const kept = JSON.parse(localStorage.getItem(kStateKey) ?? 'null') as WindowState | null;
    if (kept && typeof kept === 'object') applyState(kept);
  } catch {
    // nothing usable kept
  }
}

function caseLink(): string {
  const state = windowState();
  const query = new URLSearchParams();
  query.set('units', state.units);
  if (state.shape) {
    query.set('shape', state.shape);
    // The title only when it is not the type's own.
    const plain = new corvane.Session();
    plain.selectChannelType(state.shape as Shape);
    if (plain.labelText('lblChanTitle') !== state.title) query.set('title', state.title);
    plain.delete();
  }
  for (const key of kInputKeys) if (state.boxes[key]) query.set(key, state.boxes[key]);
  if (state.computed) query.set('compute', '');
  return `${location.origin}${location.pathname}?${query.toString().replace(/compute=$/, 'compute')}`;
}

async function copyLink() {
  const link = caseLink();
  try {
    await navigator.clipboard.writeText(link);
    setStatus('The link to this case is on the clipboard.');
  } catch {
    setStatus(link);
  }
}

// ---- the boxes ----------------------------------------------------------------------------

function onBoxInput(box: string, input: HTMLInputElement) {
  session.setBoxText(box, input.value);
  const kept = session.boxText(box);
  if (kept !== input.value) input.value = kept;
  showStaleness();
  remember();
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
  controlBeforeCompute = session.boxText('control');
  const t0 = performance.now();
  session.compute();
  performance.measure('corvane-engine-compute', { start: t0, end: performance.now() });
  showResults();
  performance.measure('corvane-compute', { start: t0, end: performance.now() });
  unsaved = dataRows > 0;
  announceResult();
  void flushMessages();
}

// What a screen reader says after Compute: the results as the labels show them, or that the
// message box tells why there are none.
function announceResult() {
  const text = (id: Parameters<Session['labelText']>[0]) => session.labelText(id);
  const u = lengthUnit();
  const region = $('lblAnnounce');
  region.textContent = dataRows > 0
    ? `Computed: normal depth ${text('lblNormalDepth')} ${u}, critical depth ${text('lblCriticalDepth')} ${u}, ` +
      `control ${text('lblControl')}; ${dataRows} rows in the table.`
    : 'Not computed: see the message.';
}

// A file larger than any profile file is refused before it is read: memory stays small.
async function openFile(file: File) {
  if (file.size > corvane.profileFileLimit()) session.refuseFlo(new Uint8Array(await file.slice(0, 80).arrayBuffer()), file.name);
  else session.openFlo(new Uint8Array(await file.arrayBuffer()), file.name);
  unsaved = false;
  controlBeforeCompute = null;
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
    unsaved = false;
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
  if (text) await writeClipboard(text);
}

async function writeClipboard(text: string) {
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

function plotData(): { rows: number[][]; longSection: LongSection | null; caseLines: string[] } | null {
  return JSON.parse(session.drawingJson());
}

const lengthUnit = () => (units === 'english' ? 'ft' : 'm');
const flowUnit = () => (units === 'english' ? 'cfs' : 'm³/s');

function plotPicture(width?: number, height?: number): string {
  const data = plotData();
  const legends = [1, 2, 3, 4, 5].map((c) => session.cellText(0, c));
  return data ? plotSvg(data.rows, legends, plot, width, height) : '';
}

// A drawing as wide as its box where that is narrower than the drawing's own size (a phone):
// its texts then keep their size instead of shrinking with it.
function fitted(id: string, width: number, height: number): [number, number] {
  const box = $(id).clientWidth - 2;
  if (box <= 0 || box >= width) return [width, height];
  return [box, Math.round(height * Math.max(0.75, box / width))];
}

function openPlot() {
  if (!session.requireProfile('plot')) return void flushMessages();
  // Each plot takes the channel title and the unit's axis title afresh; the rest stays.
  plot.title = session.labelText('lblChanTitle');
  plot.bottomTitle = units === 'english' ? 'Channel Length, ft' : 'Channel Length, m';
  $<HTMLDialogElement>('frmPlot').showModal();
  $('grfPlot').innerHTML = plotPicture(...fitted('grfPlot', 900, 520));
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
  $('grfPlot').innerHTML = plotPicture(...fitted('grfPlot', 900, 520));
}

let longSectionRow = 0;

function openLongSection() {
  if (!session.requireProfile('longSection')) return void flushMessages();
  const ls = plotData()?.longSection;
  if (!ls) return;
  $<HTMLDialogElement>('frmLongSection').showModal();
  const title = session.labelText('lblChanTitle');
  printCase.frmLongSection = plotData()?.caseLines ?? [];
  $('lblProfileCaption').textContent = ls.caption;
  $('picLongSection').innerHTML = longSectionSvg(ls, lengthUnit(), title, ...fitted('picLongSection', 900, 420));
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
  // The cross-section fills its box, whatever the box's width.
  const box = Math.max(240, $('picCrossSection').clientWidth - 2);
  $('picCrossSection').innerHTML = cs ? crossSectionSvg(cs, lengthUnit(), `Station ${station} ${lengthUnit()}`, box, Math.round(box * 0.8)) : '';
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
  if (!rating.rows?.length) {
    // Refused: nothing of the last curve stays beside the new inputs, as on the desktop.
    $('grfRating').innerHTML = '';
    (($('grdRating').querySelector('tbody')) as HTMLElement).replaceChildren();
    delete printCase.frmRating;
    return;
  }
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
  $('grfRating').innerHTML = ratingSvg(rating.rows as RatingRow[], u, q, session.labelText('lblChanTitle'), ...fitted('grfRating', 900, 420));
  const rows = rating.rows as Record<string, string>[];
  printCase.frmRating = [...rating.caseLines,
    `Discharges from ${rows[0].discharge} ${q} to ${rows[rows.length - 1].discharge} ${q} in ${rows.length - 1} steps`];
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
  printCase.frmJump = result.caseLines ?? [];
  const u = lengthUnit();
  const j = result.jump;
  $('lblOutcome').textContent =
    result.outcome === 'jump' && j
      ? `Jump at ${j.station} ${u} from the upstream end: depth ${j.depthBefore} ${u} before, ${j.depthAfter} ${u} after; ` +
        `Froude number before ${j.froudeBefore}; energy loss ${j.energyLoss} ${u}; length about ${j.length} ${u}.`
      : result.outcome === 'swept out' ? 'Swept out: no jump in the channel'
      : result.outcome === 'drowned' ? 'Drowned: the tailwater submerges the gate' : '';
  const drawing = JSON.parse(session.jumpDrawingJson(up, down)) as JumpDrawing | null;
  $('grfJump').innerHTML = drawing ? jumpSvg(drawing, session.labelText('lblChanTitle'), ...fitted('grfJump', 900, 400)) : '';
}

// Paper: what is open as the browser prints, whichever way printing starts (a Print button,
// Ctrl+P, the browser's own menu). The main window prints the report, then the plot on a page of
// its own; an analysis window its drawing and its table under the case it shows, as on the desktop.
const printHeadings: Record<string, string> = {
  frmLongSection: 'LONG SECTION', frmRating: 'RATING CURVE', frmJump: 'HYDRAULIC JUMP', frmCulvert: 'CULVERT',
};
// The heading of the page each window printed last: set as the window shows its result.
const printCase: Record<string, string[]> = {};

// ---- the culvert ------------------------------------------------------------------------

interface CulvertOutcome {
  rows: CulvertRowNumbers[] | null;
  messages: Message[];
  usageError: string | null;
  headings: string[];
  cells: string[][];
  grey: number[][];
  designRow: number | null;
  drawing: CulvertDrawing;
  csv: string;
  summary: string;
}

interface InletChoice { name: string; caption: string; shape: string; ke: number }

let inlets: InletChoice[] = [];
let culvert: CulvertOutcome | null = null;
let culvertRow = 0;
let culvertTitle = '';

const culvertBoxes = () => [...$('frmCulvert').querySelectorAll<HTMLInputElement>('.culvert-inputs input[id^="culvert-"]:not([type=checkbox])')];
const culvertKey = (el: HTMLElement) => el.id.slice('culvert-'.length);

// The boxes each choice uses, as the desktop's window enables them.
function culvertInUse(key: string): boolean {
  const shape = $<HTMLSelectElement>('culvert-shape').value, tw = $<HTMLSelectElement>('culvert-tailwater').value;
  if (key === 'diameter') return shape !== 'box';
  if (key === 'span' || key === 'rise') return shape === 'box';
  if (key === 'side') return shape === 'elongated';
  if (key === 'tailwater-depth') return tw === 'depth';
  if (key === 'tailwater-elevation') return tw === 'elevation';
  if (key === 'tailwater-velocity') return tw === 'depth' || tw === 'elevation';
  if (key.startsWith('channel-')) return tw === 'channel';
  if (key === 'credit-exit-velocity') return tw !== 'free';
  return true;
}

function showCulvertInUse() {
  for (const el of [...culvertBoxes(), $<HTMLInputElement>('culvert-credit-exit-velocity')]) {
    el.disabled = !culvertInUse(culvertKey(el));
    $(`culvert-label-${culvertKey(el)}`)?.classList.toggle('disabled', el.disabled);
  }
}

// Each caption with the unit of its box in the units chosen.
function showCulvertUnits() {
  const english = $<HTMLSelectElement>('culvert-units').value === 'english';
  const units: Record<string, string> = { length: english ? 'ft' : 'm', discharge: english ? 'cfs' : 'm³/s', velocity: english ? 'ft/s' : 'm/s' };
  for (const label of $('frmCulvert').querySelectorAll<HTMLElement>('.label[data-unit]'))
    label.textContent = `${label.dataset.caption}, ${units[label.dataset.unit ?? '']}`;
}

function fillInlets(chosen?: string) {
  const select = $<HTMLSelectElement>('culvert-inlet');
  const keep = chosen ?? select.value;
  const shape = $<HTMLSelectElement>('culvert-shape').value;
  select.replaceChildren(...inlets.filter((t) => t.shape === shape).map((t) => Object.assign(document.createElement('option'), { value: t.name, textContent: t.caption })));
  if ([...select.options].some((o) => o.value === keep)) select.value = keep;
  $<HTMLInputElement>('culvert-ke').placeholder = String(inlets.find((t) => t.name === select.value)?.ke ?? '');
}

function setCrossing(crossing: Record<string, string>) {
  const pick = (id: string, value: string | undefined) => {
    const select = $<HTMLSelectElement>(id);
    if (value && [...select.options].some((o) => o.value === value)) select.value = value;
  };
  pick('culvert-units', crossing.units);
  showCulvertUnits();
  pick('culvert-shape', crossing.shape);
  fillInlets(crossing.inlet);
  for (const box of culvertBoxes()) box.value = crossing[culvertKey(box)] ?? '';
  $<HTMLSelectElement>('culvert-tailwater').value = crossing['channel-width'] || crossing['channel-n'] ? 'channel'
    : crossing['tailwater-elevation'] ? 'elevation' : crossing['tailwater-depth'] ? 'depth' : 'free';
  $<HTMLInputElement>('culvert-credit-exit-velocity').checked = ['true', 'yes', '1'].includes(crossing['credit-exit-velocity'] ?? '');
  showCulvertInUse();
}

// The crossing as typed: the boxes in use only.
function crossingTyped(): Record<string, string | boolean> {
  const crossing: Record<string, string | boolean> = {
    units: $<HTMLSelectElement>('culvert-units').value,
    shape: $<HTMLSelectElement>('culvert-shape').value,
    inlet: $<HTMLSelectElement>('culvert-inlet').value,
  };
  for (const box of culvertBoxes()) if (culvertInUse(culvertKey(box)) && box.value) crossing[culvertKey(box)] = box.value;
  const credit = $<HTMLInputElement>('culvert-credit-exit-velocity');
  if (!credit.disabled && credit.checked) crossing['credit-exit-velocity'] = true;
  return crossing;
}

function openCulvert() {
  const dialog = $<HTMLDialogElement>('frmCulvert');
  if (!inlets.length || !dialog.dataset.proposed) {
    const defaults = JSON.parse(session.culvertDefaults());
    inlets = defaults.inlets;
    $('culvert-shape').replaceChildren(...defaults.shapes.map((s: { name: string; caption: string }) =>
      Object.assign(document.createElement('option'), { value: s.name, textContent: s.caption })));
    setCrossing(defaults.crossing);
    dialog.dataset.proposed = 'true';
  }
  // The main window's title names the crossing once a type is chosen; before, it only asks for one.
  culvertTitle = shape ? session.labelText('lblChanTitle') : '';
  dialog.showModal();
}

function calculateCulvert() {
  const t0 = performance.now();
  const outcome = JSON.parse(session.culvertJson(JSON.stringify(crossingTyped()))) as CulvertOutcome;
  performance.measure('corvane-culvert', { start: t0, end: performance.now() });
  void flushMessages(outcome.messages);
  if (!outcome.rows?.length) return;
  culvert = outcome;
  (($('grdCulvert').querySelector('thead tr')) as HTMLElement).replaceChildren(
    ...outcome.headings.map((h) => Object.assign(document.createElement('th'), { scope: 'col', textContent: h })));
  (($('grdCulvert').querySelector('tbody')) as HTMLElement).replaceChildren(...outcome.cells.map((cells, i) => {
    const tr = document.createElement('tr');
    tr.dataset.row = String(i);
    tr.tabIndex = -1;
    cells.forEach((text, c) => {
      const td = Object.assign(document.createElement('td'), { textContent: text });
      if (outcome.grey[i]?.includes(c)) {
        td.classList.add('outside');
        td.title = "Below 0.75 D: outside the full-flow method's range.";
      }
      tr.append(td);
    });
    return tr;
  }));
  chooseCulvertRow(outcome.designRow ?? 0);
}

function chooseCulvertRow(row: number) {
  if (!culvert) return;
  const rows = [...$('grdCulvert').querySelectorAll<HTMLElement>('tbody tr')];
  culvertRow = Math.max(0, Math.min(rows.length - 1, row));
  rows.forEach((tr, i) => {
    tr.setAttribute('aria-selected', String(i === culvertRow));
    tr.tabIndex = i === culvertRow ? 0 : -1;
  });
  const c = culvert;
  $('grfCulvert').innerHTML = culvertSvg(c.rows ?? [], c.drawing, culvertRow, c.designRow ?? 0, c.cells[culvertRow]?.[0] ?? '');
  $('lblCulvertSummary').textContent = c.summary;
  printCase.frmCulvert = [culvertTitle, c.summary].filter(Boolean);
}

function culvertTableLines(): string[] {
  if (!culvert) return [];
  return [culvert.headings.join('\t'), ...culvert.cells.map((r) => r.join('\t'))];
}

function culvertAction(action: string) {
  if (action === 'openCrossing') return $<HTMLInputElement>('fileCrossing').click();
  if (action === 'saveCrossing') return download(session.crossingFile(JSON.stringify(crossingTyped())), 'crossing.json', 'application/json');
  if (!culvert) return;
  if (action === 'exportCsv') download(new TextEncoder().encode(culvert.csv), 'culvert.csv', 'text/csv');
  else if (action === 'copy') void writeClipboard(culvertTableLines().join('\n') + '\n');
  else if (action === 'print') window.print();
}

async function openCrossingFile(file: File) {
  const read = JSON.parse(session.readCrossing(new Uint8Array(await file.arrayBuffer())));
  if (read.error) return void showMessage({ icon: 'exclamation', title: 'Error Occurred', text: read.error });
  setCrossing(read.crossing);
  calculateCulvert();
}

function tableCopy(id: string): HTMLTableElement | null {
  const table = $(id).cloneNode(true) as HTMLTableElement;
  table.removeAttribute('id');
  return table.querySelector('tbody tr') ? table : null;
}

function preparePrintout() {
  const report = $('printReport');
  const page = $('printDrawing');
  const open = ['frmPlot', 'frmLongSection', 'frmRating', 'frmJump', 'frmCulvert'].find((id) => $<HTMLDialogElement>(id).open);
  page.classList.toggle('landscape', ((open ?? 'frmPlot') === 'frmPlot' && plot.orientation === 'landscape') || open === 'frmCulvert');
  if (!open) {
    const today = new Date().toLocaleDateString(undefined, { weekday: 'long', month: 'long', day: 'numeric', year: 'numeric' });
    // The browser's own print menu asks nothing: results of other inputs print with their own.
    if (session.resultsStale()) session.resolveStale('keep');
    layOutReport(report, JSON.parse(session.reportJson(today)) as ReportLine[]);
    page.innerHTML = plotPicture();
    return;
  }
  report.replaceChildren();
  if (open === 'frmPlot') {
    page.innerHTML = $('grfPlot').innerHTML;
    return;
  }
  const parts: Node[] = [];
  const heading = document.createElement('header');
  heading.append(Object.assign(document.createElement('h1'), { textContent: printHeadings[open] }),
                 ...(printCase[open] ?? []).map((line) => Object.assign(document.createElement('p'), { textContent: line })));
  parts.push(heading);
  const figure = document.createElement('div');
  figure.className = 'drawings';
  figure.innerHTML = open === 'frmLongSection' ? $('picLongSection').innerHTML + $('picCrossSection').innerHTML
                   : $(open === 'frmRating' ? 'grfRating' : open === 'frmCulvert' ? 'grfCulvert' : 'grfJump').innerHTML;
  parts.push(figure);
  if (open === 'frmLongSection') parts.push(Object.assign(document.createElement('p'), { textContent: $('lblProfileCaption').textContent }));
  const table = tableCopy(open === 'frmLongSection' ? 'grdLongSection' : open === 'frmCulvert' ? 'grdCulvert' : 'grdRating');
  if (open !== 'frmJump' && table) parts.push(table);
  if (open === 'frmJump') parts.push(Object.assign(document.createElement('p'), { textContent: $('lblOutcome').textContent }));
  page.replaceChildren(...parts);
}

async function print() {
  if (!(await goOnWithProfile('print'))) return;
  window.print();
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
  if (!frame.src) {
    // Escape pressed in the document (where the focus is) closes Help too.
    frame.addEventListener('load', () => frame.contentDocument?.addEventListener('keydown', (e) => {
      if (e.key === 'Escape') $<HTMLDialogElement>('frmHelp').close();
    }));
    frame.src = 'corvane-help.html';
  }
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
  copyLink: () => void copyLink(),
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
  culvert: openCulvert,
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
  // Moved left where it would run off the screen's edge (a phone).
  items.style.left = '';
  const over = items.getBoundingClientRect().right - (document.documentElement.clientWidth - 4);
  if (over > 0) items.style.left = `${-over}px`;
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
  // One Tab stop for the bar: the title last focused; the arrows move between them.
  const rove = (to: HTMLElement) => titles.forEach((t) => { t.tabIndex = t === to ? 0 : -1; });
  rove(titles[0]);
  titles.forEach((title, i) => {
    title.addEventListener('focus', () => rove(title));
    // With a menu open, the pointer on another title opens that one.
    title.addEventListener('mouseenter', () => {
      if (title.getAttribute('aria-expanded') !== 'true' && titles.some((t) => t.getAttribute('aria-expanded') === 'true')) {
        openMenu(title, null);
        title.focus();
      }
    });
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
  // Alt and a title's first letter opens its menu, F10 goes to the bar, as the help says.
  document.addEventListener('keydown', (e) => {
    if (document.querySelector('dialog[open]')) return;
    if (e.key === 'F10' && !e.altKey && !e.ctrlKey && !e.shiftKey) {
      e.preventDefault();
      closeMenus();
      titles[0].focus();
    } else if (e.altKey && !e.ctrlKey && !e.metaKey && /^Key[A-Z]$/.test(e.code)) {
      const title = titles.find((t) => t.textContent?.trim()[0]?.toUpperCase() === e.code[3]);
      if (!title) return;
      e.preventDefault();
      title.focus();
      openMenu(title, 'first');
    }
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
    td.setAttribute('aria-selected', String(on));
  }));
}

// The cell the keyboard moved to, brought into the grid's view.
function showFocusCell() {
  const tr = ($('grdFlowData') as HTMLTableElement).tBodies[0]?.rows[focusCell[0] - 1];
  tr?.cells[focusCell[1]]?.scrollIntoView({ block: 'nearest', inline: 'nearest' });
}

function wireGrid() {
  const grid = $('grdFlowData');
  const cellOf = (target: EventTarget | null): [number, number] | null => {
    const td = (target as HTMLElement | null)?.closest?.('td');
    return td ? [(td.parentElement as HTMLTableRowElement).sectionRowIndex + 1, td.cellIndex] : null;
  };
  // A press picks a cell (with Shift, the block to it); a drag from there selects the block.
  let dragging = false;
  grid.addEventListener('mousedown', (e) => {
    const cell = cellOf(e.target);
    if (!cell || e.button !== 0) return;
    // No text selection (Shift would stretch one from elsewhere): the grid's own is the highlight.
    e.preventDefault();
    window.getSelection()?.removeAllRanges();
    grid.focus({ preventScroll: true });
    focusCell = cell;
    if (!e.shiftKey) anchor = cell;
    dragging = true;
    showSelection();
  });
  grid.addEventListener('mouseover', (e) => {
    const cell = cellOf(e.target);
    if (!dragging || !cell || (e.buttons & 1) === 0) return;
    focusCell = cell;
    showSelection();
  });
  document.addEventListener('mouseup', () => { dragging = false; });
  grid.addEventListener('keydown', (e) => {
    if (!dataRows) return;
    const moves: Record<string, [number, number]> = { ArrowUp: [-1, 0], ArrowDown: [1, 0], ArrowLeft: [0, -1], ArrowRight: [0, 1] };
    if (e.key in moves) {
      e.preventDefault();
      const [dr, dc] = moves[e.key];
      focusCell = [Math.max(1, Math.min(dataRows, focusCell[0] + dr)), Math.max(0, Math.min(6, focusCell[1] + dc))];
      if (!e.shiftKey) anchor = focusCell;
      showSelection();
      showFocusCell();
    } else if ((e.ctrlKey || e.metaKey) && e.key.toLowerCase() === 'a') {
      e.preventDefault();
      anchor = [1, 0];
      focusCell = [dataRows, 6];
      showSelection();
    }
  });
  // Without a text selection the copy event goes to the document: the grid's block, when it has the focus.
  document.addEventListener('copy', (e) => {
    if (!grid.contains(document.activeElement)) return;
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
    const applied = session.applyCustomName($<HTMLInputElement>('txtNewlbl').value, (chosen?.value ?? '') as Shape | '');
    showCaptions();
    // A title a profile file cannot hold: the message, and the dialog stays with the title as typed.
    if (!applied) void flushMessages().then(() => $<HTMLInputElement>('txtNewlbl').select());
    return applied;
  };
  chanName.querySelector('form')?.addEventListener('submit', (e) => {
    if (e.submitter?.id === 'cmdOK' && !applyCustomName()) e.preventDefault();
  });
  chanName.addEventListener('close', () => setStatus('Choose a channel type and enter a channel name.'));
  // Enter on an option button confirms, as in the text box.
  chanName.addEventListener('keydown', (e) => {
    if (e.key === 'Enter' && (e.target as HTMLInputElement).type === 'radio') {
      e.preventDefault();
      if (applyCustomName()) chanName.close('ok');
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
    frmCulvert: ['grfCulvert', () => 'Culvert'],
  };
  for (const dialog of document.querySelectorAll<HTMLDialogElement>('dialog.drawing')) {
    dialog.addEventListener('click', (e) => {
      const action = (e.target as HTMLElement).closest<HTMLElement>('[data-action]')?.dataset.action;
      const [figureId, name] = figures[dialog.id] ?? ['', () => ''];
      if (dialog.id === 'frmCulvert' && action && !['close', 'saveSvg', 'savePng'].includes(action)) culvertAction(action);
      else if (action === 'close') dialog.close();
      else if (action === 'customize') openPlotSetup();
      else if (action === 'saveSvg' || action === 'savePng') saveImage($(figureId), name(), action === 'saveSvg' ? 'svg' : 'png');
      else if (action === 'print') {
        window.print();
      }
    });
  }
  $('frmRating').querySelector('form')?.addEventListener('submit', (e) => { e.preventDefault(); calculateRating(); });
  $('frmJump').querySelector('form')?.addEventListener('submit', (e) => { e.preventDefault(); locateJump(); });
  $('frmCulvert').querySelector('form')?.addEventListener('submit', (e) => { e.preventDefault(); calculateCulvert(); });
  $('culvert-shape').addEventListener('change', () => { fillInlets(); showCulvertInUse(); });
  $('culvert-tailwater').addEventListener('change', showCulvertInUse);
  $('culvert-units').addEventListener('change', showCulvertUnits);
  $('culvert-inlet').addEventListener('change', () => fillInlets());
  // F9 in the culvert calculates its crossing.
  $('frmCulvert').addEventListener('keydown', (e) => {
    if (e.key !== 'F9') return;
    e.preventDefault();
    calculateCulvert();
  });
  const crossing = $<HTMLInputElement>('fileCrossing');
  crossing.addEventListener('change', () => {
    const file = crossing.files?.[0];
    crossing.value = '';
    if (file) void openCrossingFile(file);
  });
  const culvertTable = $('grdCulvert');
  culvertTable.addEventListener('click', (e) => {
    const tr = (e.target as HTMLElement).closest<HTMLElement>('tbody tr');
    if (tr) chooseCulvertRow(Number(tr.dataset.row));
  });
  culvertTable.addEventListener('keydown', (e) => {
    const d = e.key === 'ArrowDown' ? 1 : e.key === 'ArrowUp' ? -1 : 0;
    if (!d) return;
    e.preventDefault();
    chooseCulvertRow(culvertRow + d);
    culvertTable.querySelector<HTMLElement>(`tbody tr[data-row="${culvertRow}"]`)?.focus();
  });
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
  // The module compiled by the page's head as it arrived; else the module loads it itself.
  const compiled = await (window as unknown as { corvaneWasm?: Promise<WebAssembly.Module | null> }).corvaneWasm;
  corvane = await createCorvane(compiled ? {
    instantiateWasm: (imports: WebAssembly.Imports, done: (instance: WebAssembly.Instance, module: WebAssembly.Module) => void) => {
      void WebAssembly.instantiate(compiled, imports).then((instance) => done(instance, compiled));
      return {};
    },
  } : {});
  session = new corvane.Session();
  shapes = JSON.parse(corvane.shapes()) as ShapeNames[];
  buildShapes();
  restoreState();
  // What was typed while the module was on its way goes into the window, through its filter.
  const typed = kBoxes.filter((box) => $<HTMLInputElement>(box).value !== '');
  for (const box of typed) session.setBoxText(box, $<HTMLInputElement>(box).value);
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
  window.addEventListener('beforeprint', preparePrintout);
  showAll();
  void flushMessages();
  window.addEventListener('pagehide', rememberNow);
  document.addEventListener('visibilitychange', () => { if (document.visibilityState === 'hidden') rememberNow(); });
  window.addEventListener('beforeunload', (e) => {
    if (!unsaved) return;
    e.preventDefault();
    e.returnValue = '';
  });
  for (const control of document.querySelectorAll<HTMLButtonElement>('.menu-title, .tool, #cmdCompute')) control.disabled = false;
  $('pnlLoading').hidden = true;
  if (!document.activeElement || document.activeElement === document.body) $('txtXL').focus();
  // What the benchmark reads: the module's memory beside the JavaScript heap.
  (window as unknown as { corvaneMemory: () => number }).corvaneMemory = () => (corvane as unknown as { HEAP8?: Int8Array }).HEAP8?.length ?? 0;
  // An installed app opened on a .flo: the file comes through the launch queue.
  type LaunchParams = { files?: { getFile(): Promise<File> }[] };
  const launchQueue = (window as unknown as { launchQueue?: { setConsumer(consumer: (p: LaunchParams) => void): void } }).launchQueue;
  launchQueue?.setConsumer((params) => {
    const handle = params.files?.[0];
    if (handle) void handle.getFile().then(openFile);
  });
  performance.mark('corvane-ready');
  document.body.dataset.ready = 'true';
  if ('serviceWorker' in navigator) navigator.serviceWorker.register('sw.js').catch(() => {});
}

void start();
