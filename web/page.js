// The page around the game: loading progress, the "click to start" step
// (browsers keep sound off until the first click), fullscreen, the engine's
// messages, and the game's end with an offer to play again.
//
// Tools may set window.galleryRunOptions before this script runs:
//   { env: { NAME: "value", ... }, files: { "/path": "text", ... },
//     remove: ["/path", ...] }
// gives the program environment variables (the engine's switches), and
// writes and removes files of its file system before it starts.
(function () {
  'use strict';
  const $ = (id) => document.getElementById(id);
  const canvas = $('canvas');
  const overlay = $('overlay');
  const status = $('status');
  const progress = $('progress');
  const startButton = $('start');
  const againButton = $('again');
  const page = { state: 'loading', messages: [], exitCode: null, failure: null, notes: [] };
  window.galleryPage = page;
  // The program, its compiled code and its files lie in the page's folder
  // compressed, so that a host that compresses nothing sends them small too.
  const programFile = 'sky-gallery.js.gz';
  const wasmFile = 'sky-gallery.wasm.gz';
  const dataFile = 'sky-gallery.data.gz';

  // The URL of one of the page's files in this build: index.html lists them
  // with the hash of their content (offline_files.py), so that no cache can
  // give this page a file of another build.
  const fileURLs = (() => {
    try {
      return JSON.parse($('page-files').textContent);
    } catch (error) {
      return {};
    }
  })();
  const fileURL = (name) => fileURLs[name] || name;

  function show(text, button) {
    status.textContent = text;
    startButton.hidden = button !== startButton;
    againButton.hidden = button !== againButton;
    overlay.classList.add('shown');
    document.body.classList.remove('running');
    watchPads();
  }

  // Whatever stops the game from loading or starting ends here, once: the
  // page says what failed and offers to try again (a reload). Later errors
  // of the same failure, and the loader's progress, leave the text alone.
  function fail(what) {
    if (page.state === 'failed' || page.state === 'ended') {
      return;
    }
    page.state = 'failed';
    page.failure = what;
    stopSound();
    progress.hidden = true;
    againButton.textContent = 'Try again';
    show(what, againButton);
  }

  // A note under the panel's text about something the game does without.
  function note(text) {
    page.notes.push(text);
    const p = document.createElement('p');
    p.className = 'note';
    p.textContent = text;
    $('panel').insertBefore(p, $('help'));
  }

  function canDraw() {
    const probe = document.createElement('canvas');
    return Boolean(probe.getContext('webgl2') || probe.getContext('webgl') ||
                   probe.getContext('experimental-webgl'));
  }

  function canSound() {
    return typeof (window.AudioContext || window.webkitAudioContext) === 'function';
  }

  // Loading. The three packed files are fetched at once. Each one's bytes
  // are counted as they come off the wire, for the progress bar, and
  // unpacked as they come; the program's code is compiled while it arrives.
  // The program's script runs once the game's files are in, as it asks for
  // them while it starts (getPreloadedPackage).
  const downloads = [];
  let wasmDownload = null;
  let compiled = null;    // the compiling of the program's code
  let received = null;    // the game's files, unpacked
  let programUrl = null;  // the program's script, unpacked
  page.bytesLoaded = 0;   // bytes of the packed files received so far
  page.bytesTotal = null; // and of all of them, once each one's size is known

  function showProgress() {
    if (page.state !== 'loading') {
      return;
    }
    let loaded = 0;
    let total = 0;
    for (const download of downloads) {
      loaded += download.loaded;
      total = total === null || download.size === null ? null : total + download.size;
    }
    page.bytesLoaded = loaded;
    page.bytesTotal = total;
    if (total === null) {
      progress.removeAttribute('value');
      status.textContent = `Loading… ${(loaded / 1e6).toFixed(1)} MB`;
    } else {
      progress.value = total > 0 ? loaded / total : 0;
      status.textContent = `Loading… ${Math.floor((100 * loaded) / Math.max(total, 1))} %`;
    }
  }

  // What a file is, in the page's lines.
  function named(download) {
    return download.name === dataFile ? `The game's files (${download.name})`
                                      : `The game's program (${download.name})`;
  }

  // A file that failed to load: what went wrong with it as the download
  // saw it (missing, cut off, damaged), else the error as it came.
  function failLoading(download, error, otherwise) {
    const said = download.failure || `${otherwise}: ${(error && error.message) || error}`;
    fail(`${named(download)} ${said.replace(/\.$/, '')}. Check the connection and try again.`);
  }

  // Hands on a stream's chunks, and tells the error it ends with.
  function relayed(reader, onChunk, onError) {
    return new ReadableStream({
      async pull(controller) {
        let part;
        try {
          part = await reader.read();
        } catch (error) {
          onError(error);
          throw error;
        }
        if (part.done) {
          controller.close();
        } else {
          onChunk(part.value);
          controller.enqueue(part.value);
        }
      },
      cancel: (reason) => reader.cancel(reason),
    });
  }

  // One packed file: a stream of its bytes unpacked. Its first bytes say
  // whether it is still packed (gzip's mark, 1f 8b): a host that labels the
  // file itself as compressed (Content-Encoding) has had the browser unpack
  // it already.
  async function unpacked(download) {
    let response;
    try {
      response = await fetch(fileURL(download.name));
    } catch (error) {
      download.failure = `did not arrive: ${error.message}`;
      throw error;
    }
    if (!response.ok || !response.body) {
      download.failure = `did not arrive: the host answered ${response.status} ${response.statusText}`.trim();
      throw new Error(download.failure);
    }
    const length = Number(response.headers.get('Content-Length'));
    download.size = response.headers.get('Content-Encoding') || !(length > 0) ? null : length;
    showProgress();
    const wire = relayed(response.body.getReader(), (chunk) => {
      download.loaded += chunk.byteLength;
      showProgress();
    }, (error) => {
      download.failure = download.failure || `did not arrive whole: ${error.message}`;
    });
    const reader = wire.getReader();
    const ahead = [];
    let head = new Uint8Array(0);
    while (head.length < 2) {
      const part = await reader.read();
      if (part.done) {
        break;
      }
      ahead.push(part.value);
      head = new Uint8Array([...head, ...part.value.subarray(0, 2)]);
    }
    const whole = new ReadableStream({
      async pull(controller) {
        const part = ahead.length ? { done: false, value: ahead.shift() } : await reader.read();
        if (part.done) {
          controller.close();
        } else {
          controller.enqueue(part.value);
        }
      },
      cancel: (reason) => reader.cancel(reason),
    });
    if (head[0] !== 0x1f || head[1] !== 0x8b) {
      return whole;
    }
    return relayed(whole.pipeThrough(new DecompressionStream('gzip')).getReader(), () => {}, (error) => {
      download.failure = download.failure || `arrived damaged or cut short (${error.message})`;
    });
  }

  // A packed file's bytes, unpacked, all of them.
  async function unpackedBytes(download) {
    const reader = (await unpacked(download)).getReader();
    const chunks = [];
    let size = 0;
    for (;;) {
      const part = await reader.read();
      if (part.done) {
        break;
      }
      chunks.push(part.value);
      size += part.value.byteLength;
    }
    const bytes = new Uint8Array(size);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.byteLength;
    }
    return bytes;
  }

  function loadPage() {
    if (typeof DecompressionStream !== 'function') {
      fail('This browser cannot unpack the game\'s files (it has no DecompressionStream): ' +
           'a current browser plays the game.');
      return;
    }
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.compileStreaming !== 'function') {
      fail('This browser cannot run the game\'s program (it has no WebAssembly, or it is turned ' +
           'off in the browser\'s settings): a current browser plays the game.');
      return;
    }
    const [program, wasm, data] = [programFile, wasmFile, dataFile].map((name) => {
      const download = { name: name, size: null, loaded: 0, failure: null };
      downloads.push(download);
      return download;
    });
    // The compiled code, streamed into the compiler as it is unpacked.
    wasmDownload = wasm;
    compiled = WebAssembly.compileStreaming(unpacked(wasm).then((stream) =>
      new Response(stream, { headers: { 'Content-Type': 'application/wasm' } })));
    compiled.catch((error) => failLoading(wasm, error, 'did not arrive whole or this browser cannot run it'));
    const code = unpackedBytes(program).catch((error) => {
      failLoading(program, error, 'did not arrive');
      throw error;
    });
    const files = unpackedBytes(data).catch((error) => {
      failLoading(data, error, 'did not arrive');
      throw error;
    });
    Promise.all([code, files]).then(([script, bytes]) => {
      if (page.state !== 'loading') {
        return;
      }
      received = { download: data, bytes: bytes };
      programUrl = URL.createObjectURL(new Blob([script], { type: 'text/javascript' }));
      const element = document.createElement('script');
      element.src = programUrl;
      document.body.appendChild(element);
    }, () => {});
  }

  // The program asks for its files as it starts, with the size it was built
  // with: files of another build are not its own.
  function receivedFiles(size) {
    if (received.bytes.byteLength !== size) {
      fail(`${named(received.download)} are not those the game's program was built with ` +
           `(${received.bytes.byteLength} bytes where it expects ${size}): the host holds files ` +
           'of two builds. Try again later.');
    }
    return received.bytes.buffer;
  }

  // The program's code, compiled by now or soon, made the program's.
  async function instantiateProgram(imports, receive) {
    let module;
    let instance;
    try {
      module = await compiled;
      instance = await WebAssembly.instantiate(module, imports);
    } catch (error) {
      failLoading(wasmDownload, error, 'did not arrive whole or this browser cannot run it');
      return;
    }
    receive(instance, module);
  }

  function stopSound() {
    const sdl = window.Module && Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state !== 'closed') {
      sdl.audioContext.suspend();
    }
  }

  const Module = {
    canvas: canvas,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    // The program's files, fetched and unpacked by the page (loadPage).
    getPreloadedPackage: (name, size) => receivedFiles(size),
    // Its compiled code, compiled by the page as it arrives (loadPage).
    instantiateWasm: (imports, receive) => {
      instantiateProgram(imports, receive);
      return {};
    },
    preRun: [() => {
      const options = window.galleryRunOptions || {};
      for (const [name, value] of Object.entries(options.env || {})) {
        Module.ENV[name] = String(value);
      }
    }],
    onRuntimeInitialized: () => {
      if (page.state !== 'loading') {
        return;
      }
      // The page's own files are in place by now; these go over them.
      const options = window.galleryRunOptions || {};
      for (const path of options.remove || []) {
        Module.FS.unlink(path);
      }
      for (const [path, text] of Object.entries(options.files || {})) {
        Module.FS.mkdirTree(path.substring(0, path.lastIndexOf('/')) || '/');
        Module.FS.writeFile(path, text);
      }
      page.state = 'ready';
      progress.hidden = true;
      show('Ready.', startButton);
      startButton.focus();
    },
    // The program's end: the game was quit (or never started).
    onExit: (code) => {
      if (page.state === 'failed') {
        return;
      }
      if (document.fullscreenElement) {
        document.exitFullscreen();
      }
      page.state = 'ended';
      page.exitCode = code;
      stopSound();
      show('The game has ended.', againButton);
      againButton.focus();
    },
    onAbort: (what) => {
      const text = String(what);
      if (page.state === 'loading' && /wasm|WebAssembly/i.test(text)) {
        fail(`The game's program (${wasmFile}) did not arrive whole or this browser ` +
             `cannot run it: ${text}`);
      } else {
        fail(`The game stopped with an error: ${text}`);
      }
    },
    // A message box of the program, shown over the game. While it is open
    // the engine holds the game (its clock stands still) until OK is pressed.
    galleryShowMessage: (caption, text) => {
      page.messages.push(`${caption}: ${text}`);
      $('message-caption').textContent = caption;
      $('message-text').textContent = text;
      $('message').hidden = false;
      $('message-ok').focus();
      watchPads();
    },
    galleryMessageOpen: () => !$('message').hidden,
  };
  window.Module = Module;

  startButton.addEventListener('click', () => {
    page.state = 'running';
    overlay.classList.remove('shown');
    document.body.classList.add('running');
    canvas.focus();
    Module.callMain([]);
  });
  // A click or a tap anywhere on the start panel starts the game, as its
  // button does (the panel shows nothing else to click); the end's and the
  // failure's panels leave that to their button.
  overlay.addEventListener('click', () => {
    if (page.state === 'ready') {
      startButton.click();
    }
  });
  againButton.addEventListener('click', () => location.reload());
  $('message-ok').addEventListener('click', () => {
    $('message').hidden = true;
    canvas.focus();
  });
  // The page's fullscreen is its stage's, with the controls and messages
  // in it; the game's own keys for fullscreen (F11, Alt+Enter) come here
  // too (velmorine/web/PageFullscreen.cpp).
  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else {
      $('stage').requestFullscreen();
    }
    canvas.focus();
  }
  Module.galleryToggleFullscreen = toggleFullscreen;
  $('fullscreen').addEventListener('click', toggleFullscreen);

  // A hidden tab is silent: the sound stops where it is and goes on from
  // there when the tab is shown again. The browser draws no frames for a
  // hidden tab, and the engine holds its clock meanwhile
  // (velmorine/web/PageRun.cpp).
  document.addEventListener('visibilitychange', () => {
    const sdl = Module.SDL2;
    const context = sdl && sdl.audioContext;
    if (page.state !== 'running' || !context || context.state === 'closed') {
      return;
    }
    if (document.hidden) {
      context.suspend();
    } else {
      context.resume();
    }
  });
  // Clicks on the game keep the keyboard on it.
  canvas.addEventListener('mousedown', () => canvas.focus());

  // A program that arrived unpacked but does not parse fails with an error
  // event of its script.
  window.addEventListener('error', (event) => {
    if (page.state === 'loading' && programUrl !== null && event.filename === programUrl) {
      fail(`The game's program (${programFile}) did not arrive whole: ${event.message}`);
    }
  });

  // A pad the browser shows the page: the panel's help speaks of it.
  function notePads() {
    const pads = navigator.getGamepads ? Array.from(navigator.getGamepads()) : [];
    document.documentElement.classList.toggle('pad', pads.some((pad) => pad && pad.connected));
  }
  window.addEventListener('gamepadconnected', notePads);
  window.addEventListener('gamepaddisconnected', notePads);
  notePads();
  const watchPads = watchPadsOverPanels();

  // The button a pad's press would press now: the message's OK while a
  // message is open, else the panel's button while the panel is up.
  function panelButton() {
    if (!$('message').hidden) {
      return $('message-ok');
    }
    if (!overlay.classList.contains('shown')) {
      return null;
    }
    return [startButton, againButton].find((button) => !button.hidden) || null;
  }

  // A player with a pad alone presses the panel's button with A or Start
  // (buttons 0 and 9 of the browser's standard layout). A pad the browser
  // gives no standard layout numbers its buttons as its maker chose; its
  // first one is the main button under the thumb on nearly every pad, and
  // that one alone presses. A press counts as its button comes up again, as
  // a mouse's click does, so that it never reaches the game it starts; and
  // only a press that began while this button was shown: one already held
  // as it came up (the press that ended the game) counts for nothing. A pad
  // the browser shows only once one of its buttons is pressed (as browsers
  // do) shows its first press with it: that press counts. The pads are
  // read at each animation frame from when a button comes up (the returned
  // function is called then) until none is shown: never while the game runs.
  function watchPadsOverPanels() {
    let polling = false;
    let watched = null;
    // For each pad (by its index): the buttons held since before the button
    // came up, and those pressed since.
    let heldBefore = new Map();
    let pressed = new Map();
    const pressesOf = (pad) => {
      const buttons = pad.mapping === 'standard' ? [0, 9] : [0];
      return buttons.filter((n) => pad.buttons[n] && pad.buttons[n].pressed);
    };
    const connectedPads = () => (navigator.getGamepads ? Array.from(navigator.getGamepads()) : [])
      .filter((pad) => pad && pad.connected);
    function poll() {
      const button = panelButton();
      if (button !== watched) {
        watched = button;
        heldBefore = new Map();
        pressed = new Map();
        if (button) {
          for (const pad of connectedPads()) {
            heldBefore.set(pad.index, new Set(pressesOf(pad)));
          }
        }
      }
      if (!button) {
        polling = false;
        return;
      }
      window.requestAnimationFrame(poll);
      for (const pad of connectedPads()) {
        const down = new Set(pressesOf(pad));
        const before = heldBefore.get(pad.index) || new Set();
        const since = pressed.get(pad.index) || new Set();
        for (const n of before) {
          if (!down.has(n)) {
            before.delete(n);
          }
        }
        let released = false;
        for (const n of since) {
          if (!down.has(n)) {
            since.delete(n);
            released = true;
          }
        }
        for (const n of down) {
          if (!before.has(n)) {
            since.add(n);
          }
        }
        heldBefore.set(pad.index, before);
        pressed.set(pad.index, since);
        if (released) {
          // The button pressed changes what is shown: the next frame
          // starts afresh with whatever is held then.
          watched = undefined;
          button.click();
          return;
        }
      }
    }
    return () => {
      if (!polling) {
        polling = true;
        window.requestAnimationFrame(poll);
      }
    };
  }

  if (!canDraw()) {
    fail('This browser cannot draw the game: WebGL is not available (it may be turned off ' +
         'in the browser\'s settings, or the graphics driver is not supported).');
    return;
  }
  if (!canSound()) {
    note('This browser gives the page no sound: the game plays silently.');
  }
  loadPage();
})();
