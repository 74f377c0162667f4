// SPDX-License-Identifier: GPL-3.0-or-later
// The WebAssembly module corvane.js / corvane.wasm (built by the "web" preset).

/** A message box the window would show; line breaks in text are carriage returns. */
export interface Message {
  icon: 'information' | 'exclamation';
  title: string;
  text: string;
}

export interface CliRun {
  /** corvane-cli's exit status: 0 no message, 1 a message, 2 a usage error. */
  status: number;
  stdout: Uint8Array;
  stderr: Uint8Array;
}

/** A channel type by its corvane-cli --shape name, as shapes() lists them. */
export type Shape = string;
/** One channel type of the shape table, in the menu's order. */
export interface ShapeNames {
  /** The --shape name. */
  name: Shape;
  /** The Channel Type menu's caption and the custom channel name dialog's. */
  menu: string;
  option: string;
  /** The menu item's status help; '' for none. */
  help: string;
}
export type Units = 'english' | 'si';
export type BoxName = 'txtXL' | 'txtQ' | 'txtD' | 'txtRN' | 'txtSO' | 'txtYCont' | 'txtSlope';
export type LabelName =
  | 'lblNormalDepth' | 'lblNormalArea' | 'lblCriticalDepth' | 'lblCriticalArea' | 'lblControl' | 'lblChanTitle';

/** One main window, as its load handler leaves it. Free it with delete(). */
export class Session {
  constructor();
  delete(): void;

  /** The Channel Type and Units menus; false for an unknown name. */
  selectChannelType(shape: Shape): boolean;
  chooseUnits(units: Units): boolean;
  /** Types text into a box (also by corvane-cli's option name: length, discharge, width, n,
   *  slope, control, side); the input filter runs and may empty it and show a message. */
  setBoxText(box: BoxName | string, text: string): boolean;
  boxText(box: BoxName | string): string;
  labelText(label: LabelName): string;
  /** Row 0 holds the headings, rows 1 to 49 the data; columns 0 to 6. */
  cellText(row: number, col: number): string;

  /** Profile > Compute (F9). */
  compute(): void;
  /** OK in the custom channel name dialog; shape '' keeps the type shown. */
  /** False, with the desktop's message and nothing applied, for a title a profile file cannot hold. */
  applyCustomName(title: string, shape: Shape | ''): boolean;
  customNameProposal(): string;
  customNamePreselection(): Shape;

  /** File > Open on the bytes of a .flo file of that name. */
  openFlo(bytes: Uint8Array, fileName: string): void;
  /** Open on a file larger than profileFileLimit(), refused from its head (its first 80 bytes or so). */
  refuseFlo(head: Uint8Array, fileName: string): void;
  /** File > Save: the file's bytes; empty, with "Saving Error" shown, without a profile. */
  saveFlo(): Uint8Array;
  /** The name Save proposes: the last file opened or saved, else one made from the title ('' when none). */
  saveName(): string;
  /** The name the user saved under: proposed from then on. */
  savedAs(fileName: string): void;
  /** File > Export Table as CSV: the bytes; empty, with "Exporting Error" shown, without a profile. */
  exportCsv(): Uint8Array;
  exportName(): string;
  /** Ctrl+C over a block of the grid: its columns' headings and its rows with data, tab-separated. */
  copyText(row1: number, col1: number, row2: number, col2: number): string;

  /** Whether the results are of other inputs than the boxes and menus show. */
  resultsStale(): boolean;
  /** The answer before Save, Export and Print on such results: 'compute' (true when that gives the
   *  inputs' profile), 'keep' (true: what follows writes the computed profile with its own inputs),
   *  'cancel' (false). True at once when the results are the inputs'. */
  resolveStale(choice: 'compute' | 'keep' | 'cancel'): boolean;
  /** The status line's notice of such results, and the question as a Message's JSON. */
  staleNotice(): string;
  staleQuestion(): string;
  /** Print, Plot and Long Section's precondition: false, with the refusal shown, without a profile. */
  requireProfile(command: 'save' | 'exportCsv' | 'print' | 'plot' | 'longSection'): boolean;
  /** What Rating Curve opens with ({from, to, steps}) and Hydraulic Jump ({upstream, downstream}),
   *  as JSON texts; "null", with the refusal shown, when the boxes describe no channel. */
  ratingDefaults(): string;
  jumpDefaults(): string;

  /** corvane-cli's JSON (compute --format json, compact): units, shape, title, inputs, results,
   *  rows, messages, analysis. */
  formJson(): string;
  /** formJson without the analysis: the boxes, labels and rows a compute changes, in one call. */
  shownJson(): string;
  /** formJson's keys and "view": {titleVisible, titleBlinking, diamWidthCaption, sideCaption,
   *  sideRowVisible, headings}. */
  viewJson(): string;
  /** corvane-cli's --format text. */
  summaryText(): string;
  /** The long section: {slope, profileType, rows: [{station, froude, regime, surface, energyLine}]} or null. */
  analysisJson(): string;
  /** corvane-cli rating --format json for the boxes shown, and caseLines: the printed page's case. */
  ratingJson(from: string, to: string, steps: string): string;
  /** corvane-cli jump --format json for the boxes shown, and caseLines: the printed page's case. */
  jumpJson(upstream: string, downstream: string): string;
  /** The printed report of one copy, date as the reader writes today's: its lines, each in its
   *  font (points, italic), either one centred text or items at a tab column (0: where the line
   *  stands), each followed by a move to the next 14-column print zone when zone is set. */
  reportJson(date: string): string;
  /** The cross-section at row (0: the control row) of the long section, to scale in the
   *  profile's length unit: {outline, water: [x, y][], depth, height, halfWidth, normalDepth |
   *  null, criticalDepth, texts: {depth, normalDepth, criticalDepth} as shown}, or null. */
  crossSectionJson(row: number): string;
  /** The shown profile's numbers, for drawing: {rows: number[7][] in the grid's columns,
   *  longSection: null | {caption, length, normalDepth | null, criticalDepth, rows: [{station,
   *  depth, invert, surface, energyLine, froude | null, regime}]}, caseLines: the case a printed
   *  window heads its page with}, or null. */
  drawingJson(): string;
  /** The jump's picture: {outcome: 'jump' | 'swept out' | 'drowned', length, unit, criticalDepth,
   *  normalDepth | null, crown | null, jump: null | {station, depthBefore, depthAfter, length},
   *  supercritical, subcritical: [station, depth][]}, or null when refused. */
  jumpDrawingJson(upstream: string, downstream: string): string;
  /** The culvert dialog opens with {crossing, shapes: [{name, caption}], inlets: [{name, caption,
   *  shape, ke}]}: the crossing (texts under corvane-cli culvert's option names) proposed from
   *  the boxes shown, and the choices of its lists. */
  culvertDefaults(): string;
  /** corvane-cli culvert --format json for a crossing given as a JSON object of texts (true or
   *  false for credit-exit-velocity), with usageError (string | null), headings, cells (the
   *  table's texts a row), grey (the columns shown grey a row), designRow, summary, csv, messages
   *  (Message[]) and drawing: {units, length, inletInvert, outletInvert, rise, crest | null,
   *  profiles: [station, head, energy, full][] a row}. */
  culvertJson(crossing: string): string;
  /** The crossing file of a crossing given as culvertJson takes it. */
  crossingFile(crossing: string): Uint8Array;
  /** A crossing file's bytes read: {crossing} or {error}. */
  readCrossing(bytes: Uint8Array): string;
  /** The messages shown since the last call, as a JSON array of Message. */
  takeMessages(): string;
}

export interface CorvaneModule {
  /** corvane-cli's command line (without the program's name), stdin its standard input. Files
   *  named on it live in FS (in-memory in a page; web/module.mjs mounts the host's in node). */
  runCli(args: string[], stdin?: Uint8Array): CliRun;
  /** The same on the module's descriptors 0, 1 and 2 (web/module.mjs's useHostStreams() gives them
   *  the process's): read and written as the command goes. The exit status. */
  runCliOnStandardStreams(args: string[]): number;
  /** The largest file a profile file can be, in bytes. */
  profileFileLimit(): number;
  /** The channel types, as a JSON array of ShapeNames. */
  shapes(): string;
  Session: typeof Session;
  FS: any;
}

/** The module factory corvane.js defines (a CommonJS export, or a global in a page). */
export default function createCorvane(options?: {
  wasmBinary?: ArrayBuffer | Uint8Array;
  locateFile?: (name: string, prefix: string) => string;
}): Promise<CorvaneModule>;
