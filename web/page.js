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
  const page = { state: 'loading', messages: [], exitCode: null };
  window.galleryPage = page;

  function show(text, button) {
    status.textContent = text;
    startButton.hidden = button !== startButton;
    againButton.hidden = button !== againButton;
    overlay.classList.add('shown');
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
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text);
      if (m) {
        const loaded = Number(m[1]);
        const total = Number(m[2]);
        progress.value = total > 0 ? loaded / total : 0;
        status.textContent = `Loading… ${Math.round((100 * loaded) / Math.max(total, 1))} %`;
      }
    },
    preRun: [() => {
      const options = window.galleryRunOptions || {};
      for (const [name, value] of Object.entries(options.env || {})) {
        Module.ENV[name] = String(value);
      }
    }],
    onRuntimeInitialized: () => {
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
      page.state = 'ended';
      page.exitCode = code;
      stopSound();
      show('The game has ended.', againButton);
      againButton.focus();
    },
    onAbort: (what) => {
      page.state = 'failed';
      stopSound();
      show(`The game stopped with an error: ${what}`, againButton);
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
    canvas.focus();
    Module.callMain([]);
  });
  againButton.addEventListener('click', () => location.reload());
  $('message-ok').addEventListener('click', () => {
    $('message').hidden = true;
    canvas.focus();
  });
  $('fullscreen').addEventListener('click', () => {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else {
      $('stage').requestFullscreen();
    }
    canvas.focus();
  });
  // Clicks on the game keep the keyboard on it.
  canvas.addEventListener('mousedown', () => canvas.focus());
})();
