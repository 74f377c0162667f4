#!/usr/bin/env node
// SPDX-License-Identifier: GPL-3.0-or-later
// The site's web server, on the loopback interface: what scripts/web.sh runs, and the tests' and
// the benchmark's. Brotli or gzip where the browser takes it, each file compressed once per
// version; an ETag on every file, so that a browser asks again (no-cache) and gets 304 Not
// Modified while the file has not changed. It keeps a tally of the bytes sent.
//   node web/page/serve.mjs SITE_DIR [PORT]        (PORT 0 or none: any free one)
import { createHash } from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

const kTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm', '.svg': 'image/svg+xml', '.png': 'image/png', '.webmanifest': 'application/manifest+json',
};

// A file as served: its bytes, compressed forms and tag, made again when it changes.
function versions() {
  const known = new Map();
  return (file) => {
    const stat = fs.statSync(file);
    const key = `${stat.mtimeMs}:${stat.size}`;
    const hit = known.get(file);
    if (hit?.key === key) return hit;
    const bytes = fs.readFileSync(file);
    const squeeze = !file.endsWith('.png');
    const entry = {
      key, bytes,
      tag: `"${createHash('sha256').update(bytes).digest('base64url').slice(0, 22)}"`,
      br: squeeze ? zlib.brotliCompressSync(bytes, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11,
                                                                [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length } }) : null,
      gzip: squeeze ? zlib.gzipSync(bytes, { level: 9 }) : null,
    };
    known.set(file, entry);
    return entry;
  };
}

export function serveSite(site, port = 0) {
  site = path.resolve(site);
  const sent = { bytes: 0, files: [] };
  const version = versions();
  // Compressed before the first visit asks.
  for (const name of fs.readdirSync(site)) if (fs.statSync(path.join(site, name)).isFile()) version(path.join(site, name));
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    let file;
    try {
      file = path.join(site, path.normalize(decodeURIComponent(url.pathname)).replace(/^(\.\.[/\\])+/, ''));
    } catch {
      res.writeHead(400).end();
      return;
    }
    const target = url.pathname.endsWith('/') ? path.join(file, 'index.html') : file;
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    if (!target.startsWith(site + path.sep) || !fs.existsSync(target) || !fs.statSync(target).isFile()) {
      res.writeHead(404).end();
      return;
    }
    const entry = version(target);
    // Cross-origin isolated, so that the page's clock reads to microseconds for the benchmark.
    const headers = { 'Content-Type': kTypes[path.extname(target)] ?? 'application/octet-stream', 'Cache-Control': 'no-cache',
                      ETag: entry.tag, Vary: 'Accept-Encoding',
                      'Cross-Origin-Opener-Policy': 'same-origin', 'Cross-Origin-Embedder-Policy': 'require-corp' };
    sent.files.push(url.pathname);
    if (req.headers['if-none-match'] === entry.tag) {
      res.writeHead(304, headers).end();
      return;
    }
    const accepts = req.headers['accept-encoding'] ?? '';
    let body = entry.bytes;
    if (entry.br && /\bbr\b/.test(accepts)) {
      body = entry.br;
      headers['Content-Encoding'] = 'br';
    } else if (entry.gzip && /\bgzip\b/.test(accepts)) {
      body = entry.gzip;
      headers['Content-Encoding'] = 'gzip';
    }
    headers['Content-Length'] = body.length;
    if (req.method === 'HEAD') {
      res.writeHead(200, headers).end();
      return;
    }
    sent.bytes += body.length;
    res.writeHead(200, headers).end(body);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      resolve({ url: `http://127.0.0.1:${server.address().port}/`, sent, close: () => new Promise((r) => server.close(r)) });
    });
  });
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [site, port = '0'] = process.argv.slice(2);
  if (!site || !/^\d+$/.test(port) || Number(port) > 65535) {
    console.error('usage: node web/page/serve.mjs SITE_DIR [PORT]');
    process.exit(2);
  }
  try {
    const { url } = await serveSite(site, Number(port));
    console.log(`Corvane on the web: ${url}`);
  } catch (e) {
    console.error(`serve.mjs: ${e.message}`);
    process.exit(1);
  }
}
