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
  const programFile = 'sky-gallery.js';
  const dataFile = 'sky-gallery.data';

  function show(text, button) {
    status.textContent = text;
    startButton.hidden = button !== startButton;
    againButton.hidden = button !== againButton;
    overlay.classList.add('shown');
    document.body.classList.remove('running');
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

  // The game's files come as one package, whose size the program knows: the
  // files it unpacked add up to that size unless the download was cut short.
  let packageSize = null;
  function unpackedSize(path) {
    let total = 0;
    for (const name of Module.FS.readdir(path)) {
      if (name === '.' || name === '..' || (path === '/' && ['dev', 'proc', 'tmp'].includes(name))) {
        continue;
      }
      const child = path === '/' ? `/${name}` : `${path}/${name}`;
      const mode = Module.FS.stat(child).mode;
      if (Module.FS.isDir(mode)) {
        total += unpackedSize(child);
      } else if (Module.FS.isFile(mode)) {
        total += Module.FS.stat(child).size;
      }
    }
    return total;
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
    setStatus: (text) => {
      if (page.state !== 'loading') {
        return;
      }
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text);
      if (m) {
        const loaded = Number(m[1]);
        const total = Number(m[2]);
        progress.value = total > 0 ? loaded / total : 0;
        status.textContent = `Loading… ${Math.round((100 * loaded) / Math.max(total, 1))} %`;
      }
    },
    // Asked once, before the download starts: nothing is preloaded, the
    // program fetches the package itself.
    getPreloadedPackage: (name, size) => {
      packageSize = size;
      return null;
    },
    preRun: [() => {
      const options = window.galleryRunOptions || {};
      for (const [name, value] of Object.entries(options.env || {})) {
        Module.ENV[name] = String(value);
      }
    }],
    onRuntimeInitialized: () => {
      if (packageSize !== null && unpackedSize('/') < packageSize) {
        fail(`The game's files (${dataFile}) arrived cut short. Check the connection and try again.`);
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
        fail('The game\'s program (sky-gallery.wasm) did not arrive whole or this browser ' +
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

  // The loader's own errors: a file that does not come throws from its
  // request's handler (or, with the fetch-based loader of newer emscripten,
  // rejects its promise, which nothing handles), a program cut short fails
  // to parse.
  function loaderFailed(text, where) {
    if (page.state !== 'loading') {
      return;
    }
    if (text.includes(dataFile)) {
      fail(`The game's files (${dataFile}) did not arrive: ${text}. ` +
           'Check the connection and try again.');
    } else if (where.endsWith(programFile)) {
      fail(`The game's program (${programFile}) did not arrive whole: ${text}`);
    }
  }
  window.addEventListener('error', (event) => {
    loaderFailed(String(event.message || (event.error && event.error.message) || ''),
                 String(event.filename || ''));
  });
  window.addEventListener('unhandledrejection', (event) => {
    const reason = event.reason;
    loaderFailed(String((reason && reason.message) || reason || ''), '');
  });

  // A pad the browser shows the page: the panel's help speaks of it.
  function notePads() {
    const pads = navigator.getGamepads ? Array.from(navigator.getGamepads()) : [];
    document.documentElement.classList.toggle('pad', pads.some((pad) => pad && pad.connected));
  }
  window.addEventListener('gamepadconnected', notePads);
  window.addEventListener('gamepaddisconnected', notePads);
  notePads();
  watchPadsOverPanels();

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
  // do) shows its first press with it: that press counts.
  function watchPadsOverPanels() {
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
      window.requestAnimationFrame(poll);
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
        return;
      }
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
    window.requestAnimationFrame(poll);
  }

  if (!canDraw()) {
    fail('This browser cannot draw the game: WebGL is not available (it may be turned off ' +
         'in the browser\'s settings, or the graphics driver is not supported).');
    return;
  }
  if (!canSound()) {
    note('This browser gives the page no sound: the game plays silently.');
  }
  const script = document.createElement('script');
  script.src = programFile;
  script.async = true;
  script.addEventListener('error', () => {
    fail(`The game's program (${programFile}) did not arrive. Check the connection and try again.`);
  });
  document.body.appendChild(script);
})();
