// SPDX-License-Identifier: GPL-3.0-or-later
// The printed report laid out in the manner of a line printer with proportional fonts: the lines,
// their fonts, tab columns, print zones, how far a title wraps and where an item is cut come from
// the report's lines (reportJson); this only measures the texts, and CSS wraps and cuts them.

export interface ReportItem { tab: number; text: string; zone: boolean; fit: 'whole' | 'pageEdge' | 'column' }
export interface ReportLine { points: number; italic: boolean; centred: boolean; items: ReportItem[]; wrapLines: number }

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
  // Where the last line of headings put its items: the lines below it keep to those columns.
  let starts: number[] = [];
  for (const line of lines) {
    const div = document.createElement('div');
    div.className = line.centred ? 'line centred' : 'line';
    div.style.font = font(line);
    div.style.height = `${line.points * 1.15}pt`;
    if (line.centred) {
      div.textContent = line.items[0]?.text ?? '';
      // Wrapped at blanks, or anywhere in a word wider than the page; the last line cut when more is left.
      if (line.wrapLines > 1) {
        div.classList.add('wrapped');
        div.style.setProperty('-webkit-line-clamp', String(line.wrapLines));
      }
      out.push(div);
      continue;
    }
    g.font = font(line);
    // In points: the canvas measures in CSS pixels, 0.75 pt each.
    const width = (text: string) => g.measureText(text).width * 0.75;
    const column = kWeights.reduce((sum, [c, w]) => sum + width(c) * w, 0) / 1000;
    let x = 0;
    const heading = line.items[0]?.fit === 'whole';
    if (heading) starts = [];
    line.items.forEach((item, i) => {
      if (item.tab > 0) x = Math.max(x, (item.tab - 1) * column);
      if (heading) starts.push(x);
      // A cell is cut a column short of the next heading; anything else that is cut, at the page's edge.
      const right = item.fit === 'column' && i + 1 < starts.length ? starts[i + 1] - column : undefined;
      if (item.text) {
        const span = document.createElement('span');
        span.style.left = `${x}pt`;
        if (item.fit !== 'whole') {
          span.className = 'cut';
          span.style.maxWidth = right !== undefined ? `${Math.max(0, right - x)}pt` : `calc(100% - ${x}pt)`;
        }
        span.textContent = item.text;
        div.append(span);
        x += right !== undefined ? Math.min(width(item.text), Math.max(0, right - x)) : width(item.text);
      }
      if (item.zone) x = (Math.floor(x / (kZoneColumns * column) + 1e-9) + 1) * kZoneColumns * column;
    });
    out.push(div);
  }
  target.replaceChildren(...out);
}
