// The page's side of runmat (linked in front of the generated module): the
// settings from the address, the loading bar, the save folder in IndexedDB,
// the safe area, the audio unlock and the hooks the checks read.
//
// Address settings: ?seed=N picks the race seed; ?check&frames=N runs N fixed
// frames on a 540x960 canvas, writes the picture and stops (no tap card);
// &headless=1 runs them on the null renderer and sound; &team=1 skips the
// menu and starts a team race at once.
(function () {
  const query = new URLSearchParams(window.location.search);
  const check = query.has('check');
  const settings = {};
  for (const name of ['seed', 'frames', 'headless', 'team']) {
    if (query.has(name)) settings[name] = parseInt(query.get(name), 10) || 0;
  }
  if (check) document.body.classList.add('check');

  const page = {
    started: performance.now(),
    firstFrameMs: null,
    saveFlushes: 0,
    result: null,
    failed: false,
  };
  window.runmatPage = page;

  const show = (id, on) => { document.getElementById(id).style.display = on ? 'flex' : 'none'; };

  Module.canvas = document.getElementById('canvas');
  Module.runmat = settings;

  Module.setStatus = function (text) {
    const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
    if (m) {
      document.getElementById('fill').style.width = (100 * m[1] / m[2]).toFixed(1) + '%';
    }
    if (text) document.getElementById('status').textContent = text.replace(/\s*\(.*\)$/, '…');
  };

  Module.printErr = function (text) { console.warn(text); };
  Module.print = function (text) { console.log(text); };

  // The save folder: read back from IndexedDB before the game reads it.
  Module.runmatMountSave = function (folder) {
    FS.mkdirTree(folder);
    FS.mount(IDBFS, {}, folder);
    FS.syncfs(true, function (error) {
      if (error) console.warn('runmat: the stored save could not be read', error);
      Module._runmat_start();
    });
  };

  // Copies the save folder to IndexedDB; a request made while a copy runs is
  // carried out after it, so the last write always reaches the store.
  let syncing = false;
  let again = false;
  Module.runmatFlushSave = function () {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) console.warn('runmat: the save could not be stored', error);
      else page.saveFlushes++;
      if (again) { again = false; Module.runmatFlushSave(); }
    });
  };

  // Left, top, right, bottom in canvas pixels.
  Module.runmatSafeArea = function () {
    const style = getComputedStyle(document.getElementById('safe'));
    const ratio = window.devicePixelRatio || 1;
    return ['paddingLeft', 'paddingTop', 'paddingRight', 'paddingBottom']
      .map((side) => (parseFloat(style[side]) || 0) * ratio);
  };

  Module.runmatFirstFrame = function () {
    page.firstFrameMs = performance.now() - page.started;
    show('loading', false);
    if (!check) show('tap', true);
  };

  Module.runmatFramesDone = function (frames, frameMs, errors) {
    let png = null;
    try {
      const bytes = FS.readFile('/frame.png');
      let text = '';
      for (let i = 0; i < bytes.length; i += 0x8000) {
        text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      }
      png = btoa(text);
    } catch (e) {
      console.warn('runmat: no picture', e);
    }
    page.result = { frames, frameMs, errors, png };
  };

  Module.runmatFailed = function () {
    page.failed = true;
    show('loading', false);
    const box = document.getElementById('error');
    box.textContent = 'Runmat could not start on this browser.';
    show('error', true);
  };

  // Browsers start sound only after a gesture: the first tap resumes every
  // OpenAL context's AudioContext.
  function unlockAudio() {
    if (typeof AL !== 'undefined' && AL.contexts) {
      for (const id in AL.contexts) {
        const context = AL.contexts[id];
        if (context && context.audioCtx && context.audioCtx.state !== 'running') {
          context.audioCtx.resume();
        }
      }
    }
  }
  document.getElementById('play').addEventListener('click', function () {
    unlockAudio();
    show('tap', false);
  });
  for (const type of ['pointerdown', 'touchend', 'keydown']) {
    window.addEventListener(type, unlockAudio, { capture: true, passive: true });
  }

  // The page never scrolls or zooms under a finger.
  document.addEventListener('touchmove', (e) => e.preventDefault(), { passive: false });
  document.addEventListener('gesturestart', (e) => e.preventDefault());
  document.addEventListener('dblclick', (e) => e.preventDefault());

  // Last chance to store the save when the page goes away.
  window.addEventListener('pagehide', function () {
    if (Module.runmatFlushSave && typeof FS !== 'undefined') Module.runmatFlushSave();
  });
})();
