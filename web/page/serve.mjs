// SPDX-License-Identifier: GPL-3.0-or-later
// A static file server on the loopback interface for the browser tests and the benchmark: the
// site as any web server would give it, gzip-compressed where the browser accepts it, with a
// tally of the bytes sent.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';

const kTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm', '.svg': 'image/svg+xml', '.png': 'image/png', '.webmanifest': 'application/manifest+json',
};

export function serveSite(site) {
  const sent = { bytes: 0, files: [] };
  // Compressed once per file and version, as a server with precompressed files would.
  const compressed = new Map();
  const gzip = (file, bytes) => {
    const key = `${file}:${fs.statSync(file).mtimeMs}`;
    if (!compressed.has(key)) compressed.set(key, zlib.gzipSync(bytes, { level: 9 }));
    return compressed.get(key);
  };
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    const file = path.join(site, path.normalize(decodeURIComponent(url.pathname)).replace(/^(\.\.[/\\])+/, ''));
    const target = url.pathname.endsWith('/') ? path.join(file, 'index.html') : file;
    if (!target.startsWith(site) || !fs.existsSync(target) || !fs.statSync(target).isFile()) {
      res.writeHead(404).end();
      return;
    }
    let body = fs.readFileSync(target);
    // Cross-origin isolated, so that the page's clock reads to microseconds for the benchmark.
    const headers = { 'Content-Type': kTypes[path.extname(target)] ?? 'application/octet-stream', 'Cache-Control': 'no-cache',
                      'Cross-Origin-Opener-Policy': 'same-origin', 'Cross-Origin-Embedder-Policy': 'require-corp' };
    if (/\bgzip\b/.test(req.headers['accept-encoding'] ?? '') && !target.endsWith('.png')) {
      body = gzip(target, body);
      headers['Content-Encoding'] = 'gzip';
    }
    sent.bytes += body.length;
    sent.files.push(url.pathname);
    res.writeHead(200, headers).end(body);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => {
    resolve({ url: `http://127.0.0.1:${server.address().port}/`, sent, close: () => new Promise((r) => server.close(r)) });
  }));
}
