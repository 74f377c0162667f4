// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps the page working offline: every file of the site is cached on the first visit, under a
// name that changes whenever one of them does, and served from there (the network only for what
// is not cached yet).
const kCache = 'corvane-@VERSION@';
const kFiles = @FILES@;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(kFiles)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('corvane-') && n !== kCache).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  // The page is cached once, as the folder: index.html is the same file.
  const url = new URL(event.request.url);
  const key = url.origin === location.origin && url.pathname.endsWith('/index.html') ? new URL('./', url).href : event.request;
  event.respondWith(caches.open(kCache).then((cache) =>
    cache.match(key, { ignoreSearch: true }).then((hit) => hit || fetch(event.request))));
});
