// SPDX-License-Identifier: GPL-3.0-or-later
// The page's drawings as SVG text, in the desktop's colours and dash patterns. Every coordinate
// comes from the engine's numbers; this file only scales them to the picture.

export const kSetColours = ['#0000c0', '#c00000', '#008000', '#a000a0', '#008080', '#808000'];
// Each set's own dash pattern for patterned lines, in pen widths.
const kSetDashes = [[5, 3], [1, 2.5], [5, 2.5, 1, 2.5], [5, 2.5, 1, 2.5, 1, 2.5], [9, 2.5, 2.5, 2.5]];
const kInk = '#202020';
const kGrid = '#c8c8c8';
const kBed = '#d8c8a8';
const kBedLine = '#6b4a20';
const kWater = '#b8d8f4';
const kSurface = '#004cc0';
const kEnergy = '#c02020';
const kNormal = '#008030';
const kCritical = '#a000a0';
const kFont = 'font-family="DejaVu Sans, Liberation Sans, sans-serif"';

export interface PlotSettings {
  orientation: 'portrait' | 'landscape';
  area: boolean;
  thick: boolean;
  patterned: boolean;
  title: string;
  bottomTitle: string;
  leftTitle: string;
}

export function escapeXml(text: string): string {
  return text.replace(/[&<>"]/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' })[c] as string);
}

// Tick positions a reader can read: 1, 2 or 5 times a power of ten, about `count` of them.
function niceTicks(lo: number, hi: number, count: number): { lo: number; hi: number; ticks: number[]; digits: number } {
  if (!(hi > lo)) hi = lo + 1;
  const raw = (hi - lo) / Math.max(1, count);
  const power = Math.pow(10, Math.floor(Math.log10(raw)));
  const step = [1, 2, 5, 10].map((m) => m * power).find((s) => s >= raw) ?? 10 * power;
  const start = Math.floor(lo / step) * step;
  const end = Math.ceil(hi / step) * step;
  const ticks: number[] = [];
  for (let v = start, i = 0; v <= end + step / 2 && i < 50; v += step, ++i) ticks.push(v);
  const digits = Math.max(0, -Math.floor(Math.log10(step)));
  return { lo: start, hi: end, ticks, digits };
}

// A text cut with an ellipsis where it would run past the picture's edge: an estimate from the
// sans-serif font's mean advance, a little wide so that the cut falls inside.
function fit(text: string, room: number, size: number, bold = false): string {
  const most = Math.floor(room / (size * (bold ? 0.62 : 0.56)));
  return text.length <= most ? text : `${text.slice(0, Math.max(1, most - 1)).trimEnd()}…`;
}

interface Frame {
  x: (v: number) => number;
  y: (v: number) => number;
  parts: string[];
}

// Axes with their grid, tick labels and titles inside a width x height picture.
function axes(width: number, height: number, xr: [number, number], yr: [number, number],
              titles: { title: string; bottom: string; left: string }, legendRows: number): Frame {
  // The y axis's title stands above the axis, level, where it is read without turning the head.
  const left = 62, right = 18, top = (titles.title ? 40 : 16) + (titles.left ? 20 : 0), bottom = 52 + legendRows * 20;
  const xt = niceTicks(xr[0], xr[1], 8), yt = niceTicks(yr[0], yr[1], 6);
  const x = (v: number) => left + ((v - xt.lo) / (xt.hi - xt.lo)) * (width - left - right);
  const y = (v: number) => height - bottom - ((v - yt.lo) / (yt.hi - yt.lo)) * (height - top - bottom);
  const parts: string[] = [`<rect width="${width}" height="${height}" fill="#fff"/>`];
  for (const v of xt.ticks)
    parts.push(`<line x1="${x(v)}" y1="${top}" x2="${x(v)}" y2="${height - bottom}" stroke="${kGrid}"/>`,
               `<text x="${x(v)}" y="${height - bottom + 16}" text-anchor="middle" font-size="12" fill="${kInk}">${v.toFixed(xt.digits)}</text>`);
  for (const v of yt.ticks)
    parts.push(`<line x1="${left}" y1="${y(v)}" x2="${width - right}" y2="${y(v)}" stroke="${kGrid}"/>`,
               `<text x="${left - 6}" y="${y(v) + 4}" text-anchor="end" font-size="12" fill="${kInk}">${v.toFixed(yt.digits)}</text>`);
  parts.push(`<rect x="${left}" y="${top}" width="${width - left - right}" height="${height - top - bottom}" fill="none" stroke="${kInk}"/>`);
  if (titles.title)
    parts.push(`<text x="${width / 2}" y="24" text-anchor="middle" font-size="16" font-weight="bold" fill="${kInk}">${escapeXml(fit(titles.title, width - 16, 16, true))}</text>`);
  if (titles.bottom)
    parts.push(`<text x="${(left + width - right) / 2}" y="${height - bottom + 36}" text-anchor="middle" font-size="13" fill="${kInk}">${escapeXml(fit(titles.bottom, width - left - right, 13))}</text>`);
  if (titles.left)
    parts.push(`<text x="${left}" y="${top - 8}" text-anchor="start" font-size="13" fill="${kInk}">${escapeXml(fit(titles.left, width - left - 4, 13))}</text>`);
  return { x, y, parts };
}

interface Key { name: string; colour: string; width: number; dash?: string; fill?: string }

function legend(width: number, height: number, keys: Key[]): string {
  const parts: string[] = [];
  const per = Math.max(1, Math.floor((width - 20) / 170));
  keys.forEach((k, i) => {
    const col = i % per, row = Math.floor(i / per);
    const x = 20 + col * 170, y = height - 14 - (Math.ceil(keys.length / per) - 1 - row) * 20;
    parts.push(k.fill
      ? `<rect x="${x}" y="${y - 8}" width="28" height="10" fill="${k.fill}" stroke="${k.colour}"/>`
      : `<line x1="${x}" y1="${y - 3}" x2="${x + 28}" y2="${y - 3}" stroke="${k.colour}" stroke-width="${k.width}"${k.dash ? ` stroke-dasharray="${k.dash}"` : ''}/>`,
      `<text x="${x + 34}" y="${y + 1}" font-size="12" fill="${kInk}">${escapeXml(k.name)}</text>`);
  });
  return parts.join('');
}

function legendRows(width: number, keys: number): number {
  return Math.ceil(keys / Math.max(1, Math.floor((width - 20) / 170)));
}

function svg(width: number, height: number, label: string, body: string[]): string {
  return `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ${width} ${height}" width="${width}" height="${height}" ${kFont} role="img" aria-label="${escapeXml(label)}"><title>${escapeXml(label)}</title>${body.join('')}</svg>`;
}

const path = (points: [number, number][]) => points.map(([px, py], i) => `${i ? 'L' : 'M'}${px.toFixed(2)} ${py.toFixed(2)}`).join('');

// The plot window's graph: Depth, Energy, Area, Velocity and Top against the distance.
export function plotSvg(rows: number[][], legends: string[], s: PlotSettings, width = 900, height = 520): string {
  const xs = rows.map((r) => r[0]);
  let lo = Infinity, hi = -Infinity;
  for (const r of rows) for (let c = 1; c <= 5; ++c) { lo = Math.min(lo, r[c]); hi = Math.max(hi, r[c]); }
  if (s.area) lo = Math.min(lo, 0);
  const keysCount = 5;
  const f = axes(width, height, [Math.min(...xs), Math.max(...xs)], [lo, hi], { title: s.title, bottom: s.bottomTitle, left: s.leftTitle },
                 legendRows(width, keysCount));
  const keys: Key[] = [];
  const penWidth = s.thick ? 3 : 1;
  for (let set = 1; set <= 5; ++set) {
    const colour = kSetColours[(set - 1) % kSetColours.length];
    const dash = s.patterned ? kSetDashes[(set - 1) % kSetDashes.length].map((d) => d * penWidth).join(' ') : undefined;
    const points: [number, number][] = rows.map((r) => [f.x(r[0]), f.y(r[set])]);
    if (s.area) {
      const base = f.y(Math.max(0, lo));
      f.parts.push(`<path d="${path(points)}L${points[points.length - 1][0]} ${base}L${points[0][0]} ${base}Z" fill="${colour}" fill-opacity="0.27" stroke="${colour}" stroke-width="${penWidth}"${dash ? ` stroke-dasharray="${dash}"` : ''}/>`);
    } else {
      f.parts.push(`<path d="${path(points)}" fill="none" stroke="${colour}" stroke-width="${penWidth}" stroke-linejoin="round"${dash ? ` stroke-dasharray="${dash}" stroke-linecap="butt"` : ''}/>`);
    }
    keys.push({ name: legends[set - 1], colour, width: penWidth, dash, fill: s.area ? colour + '46' : undefined });
  }
  f.parts.push(legend(width, height, keys));
  const kind = s.area ? 'Area graph' : 'Line graph';
  return svg(width, height, `${s.title || 'Graph'}: ${kind} of ${legends.join(', ')} at ${rows.length} points`, f.parts);
}

export interface LongSection {
  caption: string;
  length: number;
  normalDepth: number | null;
  criticalDepth: number;
  rows: { station: number; depth: number; invert: number; surface: number; energyLine: number; froude: number | null; regime: string }[];
}

// Elevations along the channel: the bed, the water, the energy line and the normal and critical
// depths above the bed.
export function longSectionSvg(ls: LongSection, unit: string, title: string, width = 900, height = 420): string {
  const rows = [...ls.rows].sort((a, b) => a.station - b.station);
  const first = rows[0], last = rows[rows.length - 1];
  const slope = rows.length > 1 && last.station !== first.station ? (first.invert - last.invert) / (last.station - first.station) : 0;
  const invertAt = (station: number) => first.invert - slope * (station - first.station);
  const x0 = Math.min(0, first.station), x1 = Math.max(ls.length, last.station);
  let lo = Math.min(invertAt(x0), invertAt(x1)), hi = -Infinity;
  for (const r of rows) hi = Math.max(hi, r.energyLine, r.surface);
  hi = Math.max(hi, invertAt(x0) + Math.max(ls.criticalDepth, ls.normalDepth ?? 0));
  lo -= (hi - lo) * 0.08;
  const keys: Key[] = [
    { name: 'Water surface', colour: kSurface, width: 2 },
    { name: 'Energy line', colour: kEnergy, width: 1.5, dash: '8 3 2 3' },
    { name: 'Normal depth', colour: kNormal, width: 1.5, dash: '6 4' },
    { name: 'Critical depth', colour: kCritical, width: 1.5, dash: '2 3' },
    { name: 'Invert', colour: kBedLine, width: 2 },
  ];
  if (ls.normalDepth === null) keys.splice(2, 1);
  const f = axes(width, height, [x0, x1], [lo, hi], { title, bottom: `Station, ${unit}`, left: `Elevation, ${unit}` }, legendRows(width, keys.length));
  const bed: [number, number][] = [[f.x(x0), f.y(invertAt(x0))], [f.x(x1), f.y(invertAt(x1))]];
  f.parts.push(`<path d="${path(bed)}L${f.x(x1)} ${f.y(lo)}L${f.x(x0)} ${f.y(lo)}Z" fill="${kBed}"/>`);
  const surface: [number, number][] = rows.map((r) => [f.x(r.station), f.y(r.surface)]);
  const under: [number, number][] = rows.map((r) => [f.x(r.station), f.y(r.invert)]).reverse() as [number, number][];
  f.parts.push(`<path d="${path([...surface, ...under])}Z" fill="${kWater}"/>`);
  f.parts.push(`<path d="${path(bed)}" stroke="${kBedLine}" stroke-width="2" fill="none"/>`);
  const level = (depth: number, colour: string, dash: string) =>
    `<path d="${path([[f.x(x0), f.y(invertAt(x0) + depth)], [f.x(x1), f.y(invertAt(x1) + depth)]])}" stroke="${colour}" stroke-width="1.5" stroke-dasharray="${dash}" fill="none"/>`;
  if (ls.normalDepth !== null) f.parts.push(level(ls.normalDepth, kNormal, '6 4'));
  f.parts.push(level(ls.criticalDepth, kCritical, '2 3'));
  f.parts.push(`<path d="${path(rows.map((r) => [f.x(r.station), f.y(r.energyLine)]))}" stroke="${kEnergy}" stroke-width="1.5" stroke-dasharray="8 3 2 3" fill="none"/>`);
  f.parts.push(`<path d="${path(surface)}" stroke="${kSurface}" stroke-width="2" fill="none"/>`);
  f.parts.push(legend(width, height, keys));
  return svg(width, height, `Long section: ${ls.caption}`, f.parts);
}

export interface CrossSection {
  outline: [number, number][];
  water: [number, number][];
  depth: number;
  height: number;
  halfWidth: number;
  normalDepth: number | null;
  criticalDepth: number;
  texts: { depth: string; normalDepth: string; criticalDepth: string };
}

// The section to scale with its water and the normal and critical levels.
export function crossSectionSvg(cs: CrossSection, unit: string, title: string, width = 360, height = 300): string {
  const labelWidth = 118, top = title ? 30 : 10, bottom = 14, side = 12;
  const halfWidth = Math.max(cs.halfWidth, 1e-9), h = Math.max(cs.height, 1e-9);
  const scale = Math.min((width - labelWidth - 2 * side) / (2 * halfWidth), (height - top - bottom) / h);
  const cx = side + (width - labelWidth - 2 * side) / 2, cy = top + (height - top - bottom + h * scale) / 2;
  const P = ([x, y]: [number, number]): [number, number] => [cx + x * scale, cy - y * scale];
  const parts = [`<rect width="${width}" height="${height}" fill="#fff"/>`];
  if (title) parts.push(`<text x="${width / 2}" y="18" text-anchor="middle" font-size="13" font-weight="bold" fill="${kInk}">${escapeXml(fit(title, width - 12, 13, true))}</text>`);
  if (cs.water.length) {
    const water = cs.water.map(P);
    parts.push(`<path d="${path(water)}Z" fill="${kWater}"/>`,
               `<path d="${path([water[0], water[water.length - 2]])}" stroke="${kSurface}" stroke-width="2"/>`);
  }
  parts.push(`<path d="${path(cs.outline.map(P))}" stroke="${kBedLine}" stroke-width="2.5" fill="none" stroke-linejoin="round"/>`);
  const levels: [number, string, string, string][] = [[cs.depth, `y = ${cs.texts.depth} ${unit}`, kSurface, '']];
  if (cs.normalDepth !== null) levels.push([cs.normalDepth, `N = ${cs.texts.normalDepth} ${unit}`, kNormal, '6 4']);
  levels.push([cs.criticalDepth, `C = ${cs.texts.criticalDepth} ${unit}`, kCritical, '2 3']);
  let lastY = -Infinity;
  for (const [depth, text, colour, dash] of levels.sort((a, b) => b[0] - a[0])) {
    const [, y] = P([0, Math.min(depth, cs.height)]);
    if (dash) parts.push(`<line x1="${cx - halfWidth * scale}" y1="${y}" x2="${cx + halfWidth * scale}" y2="${y}" stroke="${colour}" stroke-width="1.5" stroke-dasharray="${dash}"/>`);
    const ty = Math.max(y + 4, lastY + 15);
    lastY = ty;
    parts.push(`<text x="${width - labelWidth + 4}" y="${ty}" font-size="12" fill="${kInk}">${escapeXml(text)}</text>`);
  }
  return svg(width, height, `Cross-section: ${levels.map((l) => l[1]).join(', ')}`, parts);
}

export interface RatingRow { discharge: string; normalDepth: string; criticalDepth: string; message: string | null }

// Normal and critical depth against the discharge.
export function ratingSvg(rows: RatingRow[], unit: string, flowUnit: string, title: string, width = 900, height = 420): string {
  const num = (t: string) => Number.parseFloat(t);
  const pts = rows.map((r) => ({ q: num(r.discharge), yn: num(r.normalDepth), yc: num(r.criticalDepth) }));
  const qs = pts.map((p) => p.q).filter(Number.isFinite);
  const ys = pts.flatMap((p) => [p.yn, p.yc]).filter(Number.isFinite);
  const keys: Key[] = [{ name: 'Normal depth', colour: '#0000a0', width: 2 }, { name: 'Critical depth', colour: '#c00000', width: 2, dash: '6 4' }];
  const f = axes(width, height, [Math.min(...qs, 0), Math.max(...qs, 1)], [0, Math.max(...ys, 1)],
                 { title, bottom: `Discharge, ${flowUnit}`, left: `Depth, ${unit}` }, legendRows(width, keys.length));
  const line = (key: 'yn' | 'yc', colour: string, dash: string) => {
    const p = pts.filter((q) => Number.isFinite(q.q) && Number.isFinite(q[key])).map((q) => [f.x(q.q), f.y(q[key])] as [number, number]);
    if (p.length) f.parts.push(`<path d="${path(p)}" stroke="${colour}" stroke-width="2" fill="none"${dash ? ` stroke-dasharray="${dash}"` : ''}/>`);
  };
  line('yn', '#0000a0', '');
  line('yc', '#c00000', '6 4');
  f.parts.push(legend(width, height, keys));
  return svg(width, height, `Rating curve: normal and critical depth against discharge at ${rows.length} discharges`, f.parts);
}

export interface JumpDrawing {
  outcome: string;
  length: number;
  unit: string;
  criticalDepth: number;
  normalDepth: number | null;
  crown: number | null;
  jump: { station: number; depthBefore: number; depthAfter: number; length: number } | null;
  supercritical: [number, number][];
  subcritical: [number, number][];
}

// Both traced profiles above the bed, the levels, and where the jump stands.
export function jumpSvg(j: JumpDrawing, title: string, width = 900, height = 400): string {
  const stretch = (p: [number, number][], from: number, to: number) => p.filter(([s]) => s >= from && s <= to);
  const L = j.length;
  let water: [number, number][] = [], other: [number, number][][] = [];
  if (j.outcome === 'jump' && j.jump) {
    water = [...stretch(j.supercritical, 0, j.jump.station), [j.jump.station, j.jump.depthBefore], [j.jump.station, j.jump.depthAfter],
             ...stretch(j.subcritical, j.jump.station, L)];
    other = [stretch(j.supercritical, j.jump.station, L), stretch(j.subcritical, 0, j.jump.station)];
  } else if (j.outcome === 'swept out') {
    water = stretch(j.supercritical, 0, L);
    other = [stretch(j.subcritical, 0, L)];
  } else {
    water = stretch(j.subcritical, 0, L);
    other = [stretch(j.supercritical, 0, L)];
  }
  const depths = [...j.supercritical, ...j.subcritical].map(([, d]) => d);
  const hi = Math.max(...depths, j.criticalDepth, j.normalDepth ?? 0, j.crown ?? 0) * 1.1;
  const keys: Key[] = [{ name: 'Water surface', colour: '#0000a0', width: 2.5 }, { name: 'Profile not reached', colour: '#0000a0', width: 1, dash: '6 4' },
                       { name: 'Critical depth', colour: '#c00000', width: 1.5, dash: '2 3' }];
  if (j.normalDepth !== null) keys.push({ name: 'Normal depth', colour: '#008000', width: 1.5, dash: '8 3 2 3' });
  const f = axes(width, height, [0, L], [0, hi], { title, bottom: `Station, ${j.unit}`, left: `Depth, ${j.unit}` }, legendRows(width, keys.length));
  const toPath = (p: [number, number][]) => path(p.map(([s, d]) => [f.x(s), f.y(d)]));
  f.parts.push(`<path d="${toPath(water)}L${f.x(water[water.length - 1]?.[0] ?? 0)} ${f.y(0)}L${f.x(water[0]?.[0] ?? 0)} ${f.y(0)}Z" fill="${kWater}"/>`);
  for (const p of other) if (p.length >= 2) f.parts.push(`<path d="${toPath(p)}" stroke="#0000a0" stroke-width="1" stroke-dasharray="6 4" fill="none"/>`);
  f.parts.push(`<path d="${toPath(water)}" stroke="#0000a0" stroke-width="2.5" fill="none"/>`);
  f.parts.push(`<path d="${toPath([[0, j.criticalDepth], [L, j.criticalDepth]])}" stroke="#c00000" stroke-width="1.5" stroke-dasharray="2 3"/>`);
  if (j.normalDepth !== null)
    f.parts.push(`<path d="${toPath([[0, j.normalDepth], [L, j.normalDepth]])}" stroke="#008000" stroke-width="1.5" stroke-dasharray="8 3 2 3"/>`);
  if (j.crown !== null) f.parts.push(`<path d="${toPath([[0, j.crown], [L, j.crown]])}" stroke="${kInk}" stroke-width="1"/>`);
  if (j.jump) {
    for (const [s, name] of [[j.jump.station, 'Jump'], [Math.min(L, j.jump.station + j.jump.length), 'End (approximate)']] as [number, string][])
      f.parts.push(`<line x1="${f.x(s)}" y1="${f.y(0)}" x2="${f.x(s)}" y2="${f.y(hi)}" stroke="#707070" stroke-dasharray="4 3"/>`,
                   `<text x="${f.x(s) + 4}" y="${f.y(hi) + 14}" font-size="12" fill="${kInk}">${name}</text>`);
  }
  f.parts.push(legend(width, height, keys));
  return svg(width, height, `Hydraulic jump: ${j.outcome}`, f.parts);
}

export interface CulvertRowNumbers {
  totalDischarge: number;
  headwaterElevation: number | null;
  inletControlDepth: number | null;
  outletControlDepth: number | null;
  tailwaterDepth: number | null;
  flowType: string | null;
  message: string | null;
}

export interface CulvertDrawing {
  units: 'english' | 'si';
  length: number;
  inletInvert: number;
  outletInvert: number;
  rise: number;
  crest: number | null;
  profiles: [number, number, number, boolean][][];
}

const kInlet = '#0000c0';
const kOutlet = '#c00000';
const kRoad = '#6b4a20';
const kRoadFill = '#d8c8a8';

// The performance curve (left) and the chosen row's barrel (right) in one picture, as the
// desktop's window draws them.
// discharge is the chosen row's total discharge as the table shows it.
export function culvertSvg(rows: CulvertRowNumbers[], d: CulvertDrawing, chosen: number, design: number, discharge: string,
                           width = 1000, height = 420): string {
  const unit = d.units === 'english' ? 'ft' : 'm', flow = d.units === 'english' ? 'cfs' : 'm³/s';
  const half = width / 2 - 8;
  const done = rows.filter((r) => r.headwaterElevation !== null);
  const finite = (v: (number | null)[]) => v.filter((x): x is number => x !== null && Number.isFinite(x));
  // Performance.
  const left: string[] = [];
  {
    const qs = done.map((r) => r.totalDischarge);
    const zs = finite([...done.map((r) => r.headwaterElevation), ...done.map((r) => r.inletControlDepth === null ? null : d.inletInvert + r.inletControlDepth),
                       ...done.map((r) => r.outletControlDepth === null ? null : d.inletInvert + r.outletControlDepth), d.inletInvert, d.crest]);
    const keys: Key[] = [{ name: 'Inlet control', colour: kInlet, width: 1.5, dash: '6 4' }, { name: 'Outlet control', colour: kOutlet, width: 1.5, dash: '8 3 2 3' },
                         { name: 'Controlling', colour: kSurface, width: 2.5 }];
    if (d.crest !== null) keys.push({ name: 'Road crest', colour: kRoad, width: 1.5 });
    const lo = Math.min(...zs), hi = Math.max(...zs);
    const f = axes(half, height, [Math.min(...qs, 0), Math.max(...qs, 1)], [lo, hi > lo ? hi : lo + 1],
                   { title: 'Performance', bottom: `Total Discharge, ${flow}`, left: `Headwater Elevation, ${unit}` }, legendRows(half, keys.length));
    const curve = (value: (r: CulvertRowNumbers) => number | null, colour: string, w: number, dash: string) => {
      let d0 = '';
      let open = false;
      for (const r of rows) {
        const v = r.headwaterElevation === null ? null : value(r);
        if (v === null) { open = false; continue; }
        d0 += `${open ? 'L' : 'M'}${f.x(r.totalDischarge).toFixed(2)} ${f.y(v).toFixed(2)}`;
        open = true;
      }
      if (d0) f.parts.push(`<path d="${d0}" stroke="${colour}" stroke-width="${w}" fill="none"${dash ? ` stroke-dasharray="${dash}"` : ''}/>`);
    };
    if (d.crest !== null)
      f.parts.push(`<path d="${path([[f.x(Math.min(...qs, 0)), f.y(d.crest)], [f.x(Math.max(...qs, 1)), f.y(d.crest)]])}" stroke="${kRoad}" stroke-width="1.5"/>`);
    curve((r) => r.inletControlDepth === null ? null : d.inletInvert + r.inletControlDepth, kInlet, 1.5, '6 4');
    curve((r) => r.outletControlDepth === null ? null : d.inletInvert + r.outletControlDepth, kOutlet, 1.5, '8 3 2 3');
    curve((r) => r.headwaterElevation, kSurface, 2.5, '');
    const p = rows[design];
    if (p && p.headwaterElevation !== null) {
      const x = f.x(p.totalDischarge), y = f.y(p.headwaterElevation);
      f.parts.push(`<circle cx="${x}" cy="${y}" r="4.5" fill="${kInk}"/>`,
                   `<text x="${x + 7}" y="${y - 7}" font-size="12" fill="${kInk}">Design</text>`);
    }
    f.parts.push(legend(half, height, keys));
    left.push(...f.parts);
  }
  // The barrel.
  const right: string[] = [];
  const row = rows[chosen], profile = d.profiles[chosen] ?? [];
  if (row && row.headwaterElevation !== null && d.length > 0) {
    const L = d.length, reach = 0.2 * L, hw = row.headwaterElevation, tw = d.outletInvert + (row.tailwaterDepth ?? 0);
    const invert = (x: number) => d.inletInvert + (d.outletInvert - d.inletInvert) * x / L;
    const zs = [d.inletInvert, d.outletInvert, d.inletInvert + d.rise, d.outletInvert + d.rise, hw, tw,
                ...(d.crest !== null ? [d.crest] : []), ...profile.flatMap(([s, h, e]) => [invert(s) + h, invert(s) + e])];
    let lo = Math.min(...zs), hi = Math.max(...zs);
    const pad = (hi - lo) * 0.06 || 0.5;
    lo -= pad; hi += pad;
    const keys: Key[] = [{ name: 'Invert', colour: kBedLine, width: 2 }, { name: 'Crown', colour: '#404040', width: 1.5, dash: '6 2 1 2 1 2' },
                         { name: 'Water surface', colour: kSurface, width: 2 }, { name: 'Energy line', colour: kEnergy, width: 1.5, dash: '8 3 2 3' }];
    if (d.crest !== null) keys.push({ name: 'Road crest', colour: kRoad, width: 1.5 });
    const f = axes(half, height, [-reach, L + reach], [lo, hi],
                   { title: `Barrel at ${discharge} ${flow}`, bottom: `Station from the inlet, ${unit}`, left: `Elevation, ${unit}` },
                   legendRows(half, keys.length));
    const P = (x: number, z: number): [number, number] => [f.x(x), f.y(z)];
    if (d.crest !== null) {
      // The road's fill where the crest stands above the crown.
      const c0 = d.inletInvert + d.rise, cL = d.outletInvert + d.rise, crest = d.crest;
      const crown = (x: number) => c0 + (cL - c0) * x / L;
      let from = 0, to = L;
      if (c0 >= crest && cL >= crest) to = -1;
      else if (c0 >= crest) from = L * (crest - c0) / (cL - c0);
      else if (cL >= crest) to = L * (crest - c0) / (cL - c0);
      if (to > from) f.parts.push(`<path d="${path([P(from, crest), P(to, crest), P(to, crown(to)), P(from, crown(from))])}Z" fill="${kRoadFill}"/>`);
      if (hw > crest) f.parts.push(`<path d="${path([P(0, hw), P(L, hw), P(L, crest), P(0, crest)])}Z" fill="${kWater}"/>`);
    }
    f.parts.push(`<path d="${path([P(-reach, hw), P(0, hw), P(0, d.inletInvert), P(-reach, d.inletInvert)])}Z" fill="${kWater}"/>`);
    if (tw > d.outletInvert) f.parts.push(`<path d="${path([P(L, tw), P(L + reach, tw), P(L + reach, d.outletInvert), P(L, d.outletInvert)])}Z" fill="${kWater}"/>`);
    if (profile.length >= 2) {
      const top = profile.map(([s, h]) => P(s, invert(s) + Math.min(h, d.rise)));
      const bed = [...profile].reverse().map(([s]) => P(s, invert(s)));
      f.parts.push(`<path d="${path([...top, ...bed])}Z" fill="${kWater}"/>`);
    }
    f.parts.push(`<path d="${path([P(-reach, d.inletInvert), P(0, d.inletInvert), P(L, d.outletInvert), P(L + reach, d.outletInvert)])}" stroke="${kBedLine}" stroke-width="2" fill="none"/>`,
                 `<path d="${path([P(0, d.inletInvert + d.rise), P(L, d.outletInvert + d.rise)])}" stroke="#404040" stroke-width="1.5" stroke-dasharray="6 2 1 2 1 2" fill="none"/>`,
                 `<path d="${path([P(0, d.inletInvert), P(0, d.inletInvert + d.rise)])}M${P(L, d.outletInvert).join(' ')}L${P(L, d.outletInvert + d.rise).join(' ')}" stroke="${kInk}" stroke-width="1" fill="none"/>`);
    if (d.crest !== null) f.parts.push(`<path d="${path([P(0, d.crest), P(L, d.crest)])}" stroke="${kRoad}" stroke-width="1.5"/>`);
    f.parts.push(`<path d="${path([P(-reach, hw), P(0, hw)])}" stroke="${kSurface}" stroke-width="2"/>`);
    if (tw > d.outletInvert) f.parts.push(`<path d="${path([P(L, tw), P(L + reach, tw)])}" stroke="${kSurface}" stroke-width="2"/>`);
    if (profile.length >= 2) {
      f.parts.push(`<path d="${path(profile.map(([s, h]) => P(s, invert(s) + h)))}" stroke="${kSurface}" stroke-width="2" fill="none"/>`,
                   `<path d="${path(profile.map(([s, , e]) => P(s, invert(s) + e)))}" stroke="${kEnergy}" stroke-width="1.5" stroke-dasharray="8 3 2 3" fill="none"/>`);
    }
    f.parts.push(`<text x="${P(-reach, hw)[0] + 4}" y="${P(-reach, hw)[1] - 6}" font-size="12" fill="${kInk}">Headwater</text>`);
    if (tw > d.outletInvert) f.parts.push(`<text x="${P(L + reach, tw)[0] - 4}" y="${P(L + reach, tw)[1] - 6}" text-anchor="end" font-size="12" fill="${kInk}">Tailwater</text>`);
    f.parts.push(legend(half, height, keys));
    right.push(...f.parts);
  } else if (row) {
    right.push(`<text x="${half / 2}" y="${height / 2}" text-anchor="middle" font-size="13" fill="${kInk}">Not computed at ${escapeXml(discharge)} ${flow}: ${escapeXml(row.message ?? '')}</text>`);
  }
  const label = row ? `Culvert: performance curve, and the barrel at ${discharge} ${flow}: ${row.flowType ?? row.message ?? ''}` : 'Culvert';
  return svg(width, height, label, [`<rect width="${width}" height="${height}" fill="#fff"/>`, `<g>${left.join('')}</g>`,
                                    `<g transform="translate(${width - half} 0)">${right.join('')}</g>`]);
}
