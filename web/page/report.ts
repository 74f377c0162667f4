// SPDX-License-Identifier: GPL-3.0-or-later
// The printed report laid out in the manner of a line printer with proportional fonts: the lines,
// their fonts, tab columns and print zones come from the engine; this only measures the texts.

export interface ReportItem { tab: number; text: string; zone: boolean }
export interface ReportLine { points: number; italic: boolean; centred: boolean; items: ReportItem[] }

const kFamily = '"Liberation Serif", "Times New Roman", Times, serif';
const kZoneColumns = 14;
// The classic average character width: the weighted mean of the lower-case letters and the space.
const kWeights: [string, number][] = [
  ['a', 64], ['b', 14], ['c', 27], ['d', 35], ['e', 100], ['f', 20], ['g', 14], ['h', 42], ['i', 63], ['j', 3],
  ['k', 6], ['l', 35], ['m', 20], ['n', 56], ['o', 56], ['p', 17], ['q', 4], ['r', 49], ['s', 56], ['t', 71],
  ['u', 31], ['v', 10], ['w', 18], ['x', 3], ['y', 18], ['z', 2], [' ', 166],
];

const font = (line: ReportLine) => `${line.italic ? 'italic ' : ''}${line.points}pt ${kFamily}`;

export function layOutReport(target: HTMLElement, lines: ReportLine[]) {
  const g = document.createElement('canvas').getContext('2d') as CanvasRenderingContext2D;
  const out: HTMLElement[] = [];
  for (const line of lines) {
    const div = document.createElement('div');
    div.className = line.centred ? 'line centred' : 'line';
    div.style.font = font(line);
    div.style.height = `${line.points * 1.15}pt`;
    if (line.centred) {
      div.textContent = line.items[0]?.text ?? '';
      out.push(div);
      continue;
    }
    g.font = font(line);
    // In points: the canvas measures in CSS pixels, 0.75 pt each.
    const width = (text: string) => g.measureText(text).width * 0.75;
    const column = kWeights.reduce((sum, [c, w]) => sum + width(c) * w, 0) / 1000;
    let x = 0;
    for (const item of line.items) {
      if (item.tab > 0) x = Math.max(x, (item.tab - 1) * column);
      if (item.text) {
        const span = document.createElement('span');
        span.style.left = `${x}pt`;
        span.textContent = item.text;
        div.append(span);
        x += width(item.text);
      }
      if (item.zone) x = (Math.floor(x / (kZoneColumns * column) + 1e-9) + 1) * kZoneColumns * column;
    }
    out.push(div);
  }
  target.replaceChildren(...out);
}
