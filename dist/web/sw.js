// Answers the game's files from the cache the page fills (see index.html), so a second visit starts
// without the network. The cache is named by the build, so a new build replaces the old files as
// soon as it is seen.
'use strict';
const CACHE = 'kickvane-@BUILD@';

self.addEventListener('install', () => self.skipWaiting());

// Caches of earlier builds go; an interrupted clean-up is done again at the next activation.
self.addEventListener('activate', () => {
  caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('kickvane-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim());
});

// The game's own files from the cache first; settings.json and anything else from the network,
// so a changed settings file is seen, falling back to nothing when offline.
self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== self.location.origin) return;
  if (url.pathname.endsWith('/settings.json')) return;
  event.respondWith(caches.match(event.request).then((hit) => hit || fetch(event.request)));
});
