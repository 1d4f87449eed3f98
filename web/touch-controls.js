// The page's own controls on a touch screen. A tap on the picture already
// aims and fires (the program reads the first finger on the picture as the
// mouse with its left button held); what a phone lacks are the keys and the
// right button, so the page lays these out beside the picture: scroll left
// and right (held: keeps scrolling), reload, and Y and N while the game's
// restart prompt is up. Each control holds its key or button for as long as
// a finger is on it, through the same input as the keyboard and the mouse:
// the page sends the browser events that the program reads for them.
//
// A control is any element of the two panels with data-key (a key's code,
// as KeyboardEvent.code names it) or data-button="right"; one with
// data-while="prompt" shows only while the restart prompt is up.
//
// On a touch screen the page also keeps the browser's gestures off the game
// (scrolling, zooming, the long-press menu) and asks for landscape when it
// goes fullscreen. On a device without touch none of this is shown.
//
// window.galleryTouch: { shown, promptShown, releaseAll() } for the page's
// other scripts and for tools.
(function () {
  'use strict';
  const root = document.documentElement;
  const canvas = document.getElementById('canvas');
  const stage = document.getElementById('stage');
  const panels = [...document.querySelectorAll('.touch-panel')];

  const touchScreen = window.matchMedia('(pointer: coarse)').matches ||
    navigator.maxTouchPoints > 0 || 'ontouchstart' in window;
  const touch = { shown: touchScreen, promptShown: false, releaseAll: () => {} };
  window.galleryTouch = touch;
  if (!touchScreen) {
    return;
  }
  root.classList.add('touch');
  document.getElementById('start').textContent = 'Tap to start';
  for (const panel of panels) {
    panel.hidden = false;
  }

  // The keys the controls hold, with the legacy key number a browser gives
  // along with them.
  const KEYS = {
    ArrowLeft: { key: 'ArrowLeft', keyCode: 37 },
    ArrowRight: { key: 'ArrowRight', keyCode: 39 },
    KeyY: { key: 'y', keyCode: 89 },
    KeyN: { key: 'n', keyCode: 78 },
  };

  function sendKey(type, code) {
    const { key, keyCode } = KEYS[code];
    const event = new KeyboardEvent(type, { key, code, bubbles: true, cancelable: true });
    // The constructor cannot set these; the program's keyboard reads them.
    Object.defineProperty(event, 'keyCode', { get: () => keyCode });
    Object.defineProperty(event, 'which', { get: () => keyCode });
    window.dispatchEvent(event);
  }

  // The right button goes down on the picture, where the mouse's would, and
  // comes up on the document, where the program listens for it.
  function sendRightButton(type) {
    const r = canvas.getBoundingClientRect();
    const init = {
      button: 2, buttons: type === 'mousedown' ? 2 : 0, bubbles: true, cancelable: true,
      clientX: r.left + r.width / 2, clientY: r.top + r.height / 2,
    };
    (type === 'mousedown' ? canvas : document).dispatchEvent(new MouseEvent(type, init));
  }

  function hold(control, down) {
    if (control.dataset.key) {
      sendKey(down ? 'keydown' : 'keyup', control.dataset.key);
    } else if (control.dataset.button === 'right') {
      sendRightButton(down ? 'mousedown' : 'mouseup');
    }
    control.classList.toggle('held', down);
  }

  // Fingers on each control: it is held while any is on it.
  const fingers = new Map();
  const controls = panels.flatMap((panel) => [...panel.querySelectorAll('[data-key], [data-button]')]);

  function release(control, pointerId) {
    const on = fingers.get(control);
    if (!on.delete(pointerId) || on.size > 0) {
      return;
    }
    hold(control, false);
  }

  for (const control of controls) {
    fingers.set(control, new Set());
    control.addEventListener('pointerdown', (event) => {
      // No focus, no emulated mouse events, no text selection.
      event.preventDefault();
      control.setPointerCapture(event.pointerId);
      const on = fingers.get(control);
      if (on.size === 0) {
        hold(control, true);
      }
      on.add(event.pointerId);
    });
    for (const type of ['pointerup', 'pointercancel', 'lostpointercapture']) {
      control.addEventListener(type, (event) => release(control, event.pointerId));
    }
  }

  touch.releaseAll = () => {
    for (const [control, on] of fingers) {
      if (on.size > 0) {
        on.clear();
        hold(control, false);
      }
    }
  };
  // A key left held would keep acting while the page is away.
  window.addEventListener('blur', touch.releaseAll);
  document.addEventListener('visibilitychange', () => {
    if (document.hidden) {
      touch.releaseAll();
    }
  });

  // Y and N while the game shows its restart prompt: the game answers the
  // question each display frame, as long as the program runs.
  function running() {
    return window.galleryPage && window.galleryPage.state === 'running' &&
      window.Module && typeof window.Module._GalleryRestartPromptShown === 'function';
  }

  function showPromptAnswers(shown) {
    if (shown === touch.promptShown) {
      return;
    }
    touch.promptShown = shown;
    root.classList.toggle('prompt', shown);
    if (!shown) {
      for (const control of controls) {
        if (control.dataset.while === 'prompt' && fingers.get(control).size > 0) {
          fingers.get(control).clear();
          hold(control, false);
        }
      }
    }
  }

  function watchPrompt() {
    showPromptAnswers(running() && window.Module._GalleryRestartPromptShown() !== 0);
    window.requestAnimationFrame(watchPrompt);
  }
  window.requestAnimationFrame(watchPrompt);

  // A long press opens no menu over the game or its controls.
  stage.addEventListener('contextmenu', (event) => event.preventDefault());

  // Fullscreen on a phone is played in landscape where the browser lets the
  // page ask for it; where it does not, the page stays as it is turned.
  document.addEventListener('fullscreenchange', () => {
    const orientation = screen.orientation;
    if (document.fullscreenElement && orientation && orientation.lock) {
      orientation.lock('landscape').catch(() => {});
    }
  });
})();
