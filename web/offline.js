// Keeps the page's files for playing offline: the service worker
// (offline-worker.js, written by offline_files.py) holds one whole build and
// takes each new one whole. Browsers give workers only to pages served over
// https or from this machine; elsewhere, or where registering fails, the page
// plays as before, from the network, and says nothing of it but a note on the
// console.
(function () {
  'use strict';
  if (!('serviceWorker' in navigator)) {
    return;
  }
  window.addEventListener('load', () => {
    navigator.serviceWorker.register('offline-worker.js').catch((error) => {
      console.log(`The page is not kept for playing offline: ${error}`);
    });
  });
})();
