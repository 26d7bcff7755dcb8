// Keeps the game's files so a second visit starts without the network. The cache is named by the
// build, so a new build replaces the old files as soon as it is seen.
'use strict';
const CACHE = 'kickvane-@BUILD@';
const FILES = ['./', 'index.html', 'kickvane.js', 'kickvane.wasm', 'kickvane.data', 'manifest.webmanifest', 'icon-192.png',
               'icon-256.png', 'icon-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('kickvane-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The game's own files from the cache first; settings.json and anything else from the network,
// so a changed settings file is seen, falling back to nothing when offline.
self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== self.location.origin) return;
  if (url.pathname.endsWith('/settings.json')) return;
  event.respondWith(caches.match(event.request).then((hit) => hit || fetch(event.request)));
});
