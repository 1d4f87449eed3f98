// The page's service worker: keeps one build of the page's files for
// playing offline, and takes each new build whole.
//
// offline_files.py writes this file into the page folder with the build's
// list below: every file of the page with the hash of its content, and the
// build's version, a hash of them all. Every file but index.html is named
// by the page with its hash in the URL ("page.js?v=<hash>"), so a page
// always runs with the files of its own build, from whichever cache or
// network they come:
// - index.html is taken from the network first, so a page loaded online is
//   always the build the host serves now; offline, the kept one.
// - A file named by its hash is taken from the cache of this build when it
//   holds it, else from the network, and then only if its content has that
//   hash (a host that serves a newer file under an older page's name gives
//   that page an error, never a file of another build).
// - A new build's worker (its list differs, so the browser sees a new
//   script) fetches and checks every file before it takes over: a file
//   that does not arrive or does not match leaves the old build in place.
//   It then takes over at once and deletes the caches of older builds.
'use strict';

/* @offline-files@ */

// Caches belong to the whole host, not to one folder of it: each build's is
// named by the page's folder too, so that copies of the page in two folders
// of one host keep theirs.
const CACHE_PREFIX = `sky-gallery ${self.registration.scope} `;
const CACHE = CACHE_PREFIX + BUILD;
const PAGE = new URL('index.html', self.location).href;
// A file's URL (as the page asks for it) -> its content's hash, and that of
// the file inside a packed one.
const KEPT = new Map(FILES.map((file) => [new URL(file.url, self.location).href,
                                          { ...file, listed: true }]));

async function contentHash(buffer) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', buffer));
  return Array.from(digest.subarray(0, HASH_BYTES), (b) => b.toString(16).padStart(2, '0')).join('');
}

// The network's copy of url, as a response whose body is the bytes it was
// checked against, or an error when it does not have the hash wanted. A
// host may send a packed file labelled as compressed in transfer, which the
// browser unpacks: its bytes then are checked against the hash of the file
// inside, where the list has it (for a file of another build, unknown: such
// a file goes unchecked).
async function fetchChecked(url, file, init) {
  const response = await fetch(url, init);
  if (!response.ok) {
    throw new Error(`${url}: ${response.status} ${response.statusText}`);
  }
  const body = await response.arrayBuffer();
  const decoded = Boolean(response.headers.get('Content-Encoding'));
  const wanted = decoded ? [file.hash, file.unpacked] : [file.hash];
  const got = await contentHash(body);
  const checkable = !decoded || file.listed;
  if (checkable && !wanted.includes(got)) {
    throw new Error(`${url}: the host sent another build's file (content ${got}, wanted ${file.hash})`);
  }
  // Only the type goes with the bytes: they are no longer encoded as the
  // host sent them, and their length is that of the checked bytes.
  const headers = { 'Content-Length': String(body.byteLength) };
  const type = response.headers.get('Content-Type');
  if (type) {
    headers['Content-Type'] = type;
  }
  return new Response(body, { status: 200, statusText: 'OK', headers });
}

// A file kept by an older build with the same URL has the same content:
// it is copied, not fetched again.
async function keptElsewhere(url) {
  for (const name of await caches.keys()) {
    if (name.startsWith(CACHE_PREFIX) && name !== CACHE) {
      const response = await (await caches.open(name)).match(url);
      if (response) {
        return response;
      }
    }
  }
  return null;
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const responses = await Promise.all(FILES.map(async (file) => {
      const url = new URL(file.url, self.location).href;
      const hashed = url !== PAGE;
      const old = hashed ? await keptElsewhere(url) : null;
      // index.html is asked for past the browser's own cache: it is the one
      // file whose URL does not change with its content.
      return [url, old || await fetchChecked(url, KEPT.get(url), { cache: hashed ? 'default' : 'no-cache' })];
    }));
    // Only a whole build goes into its cache.
    const cache = await caches.open(CACHE);
    await Promise.all(responses.map(([url, response]) => cache.put(url, response)));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(CACHE_PREFIX) && name !== CACHE) {
        await caches.delete(name);
      }
    }
    await self.clients.claim();
  })());
});

// The page from the host, asked again past the browser's own cache (a host
// may let the browser keep it for minutes, and a kept page would name the
// files of a build the host no longer has); offline, the kept one.
async function page(request) {
  try {
    return await fetch(request, { cache: 'no-cache' });
  } catch (error) {
    const kept = await (await caches.open(CACHE)).match(PAGE);
    if (kept) {
      return kept;
    }
    throw error;
  }
}

async function file(request) {
  const kept = await (await caches.open(CACHE)).match(request.url);
  if (kept) {
    return kept;
  }
  const file = KEPT.get(request.url) || { hash: new URL(request.url).searchParams.get('v') };
  try {
    return await fetchChecked(request.url, file, { cache: 'default' });
  } catch (error) {
    return Response.error();
  }
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) {
    return;
  }
  if (request.mode === 'navigate') {
    event.respondWith(page(request));
  } else if (KEPT.has(request.url) || /^[0-9a-f]+$/.test(url.searchParams.get('v') || '')) {
    event.respondWith(file(request));
  }
});
