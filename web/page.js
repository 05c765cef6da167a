// The page around the game: one tab at a time on the saved data, the saved data in IndexedDB, the
// page's visibility as the application's, the back gesture as the back button, full screen on the
// first tap, and the service worker that keeps the game playable offline.
'use strict';

const status = document.getElementById('status');
function say(text) {
  status.textContent = text;
  status.classList.toggle('hidden', !text);
}

// --- The saved data: /data in the game's file system, kept in IndexedDB. The game writes whole files
// and renames them into place; a sync then carries every change to IndexedDB in one transaction, so
// the stored record is the old one or the new one, never a mix.
const saved = { syncing: false, again: false, lastError: null, syncs: 0 };
function persist() {
  if (typeof FS === 'undefined' || !saved.mounted) return;
  if (saved.syncing) { saved.again = true; return; }
  saved.syncing = true;
  FS.syncfs(false, (err) => {
    saved.syncing = false;
    saved.syncs += 1;
    saved.lastError = err ? String(err) : null;
    if (err) console.error('Cannot keep the saved data:', err);
    if (saved.again) { saved.again = false; persist(); }
  });
}

var Module = {
  canvas: document.getElementById('canvas'),
  preRun: [() => {
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    Module.addRunDependency('saved-data');
    FS.syncfs(true, (err) => {
      if (err) console.error('Cannot read the saved data:', err);
      saved.mounted = true;
      Module.removeRunDependency('saved-data');
    });
  }],
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
  setStatus: (text) => { if (text) say(text.replace(/\(.*\)/, '').trim() || 'Loading…'); },
  onGameStarted: () => {
    say('');
    Module.gameStarted = performance.now();
    // Saves land in IndexedDB within a second or two whatever happens next.
    setInterval(persist, 1500);
  },
  onGameFailed: (why) => say('Shatterbox cannot start here: ' + why),
  // The script runner's commands, as the desktop scripts send them: returns the printed line.
  runScriptCommand: (command) => {
    const text = typeof command === 'string' ? command : JSON.stringify(command);
    return Module.ccall('sb_run_script_command', 'string', ['string'], [text]);
  },
  persist,
  saved,
};

// --- Hidden means away: the run pauses and saves at once, and the save is carried to IndexedDB before
// the browser may freeze or close the tab.
document.addEventListener('visibilitychange', () => {
  if (!Module.gameStarted) return;
  Module.ccall('sb_page_hidden', null, ['number'], [document.hidden ? 1 : 0]);
  if (document.hidden) persist();
});
window.addEventListener('pagehide', () => { if (Module.gameStarted) persist(); });

// --- The back gesture: a history entry of our own to come back to, so going back presses the back
// button instead of leaving the game.
history.replaceState({ shatterbox: 'root' }, '');
history.pushState({ shatterbox: 'game' }, '');
window.addEventListener('popstate', () => {
  if (Module.gameStarted) Module.ccall('sb_page_back', null, [], []);
  history.pushState({ shatterbox: 'game' }, '');
});

// --- The first tap asks for full screen and portrait (browsers grant both only on a gesture).
let gestured = false;
function firstGesture() {
  if (gestured) return;
  gestured = true;
  const root = document.documentElement;
  if (root.requestFullscreen && !document.fullscreenElement)
    root.requestFullscreen({ navigationUI: 'hide' }).then(() => {
      if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('portrait');
    }).catch(() => {});
}
// Sound may start only on a gesture: every touch tries until the context runs.
function unlockSound() { if (Module.gameStarted) Module.ccall('sb_page_gesture', null, [], []); }
window.addEventListener('touchend', unlockSound, { passive: true });
window.addEventListener('mouseup', unlockSound, { passive: true });
window.addEventListener('keydown', unlockSound, { passive: true });
window.addEventListener('touchend', firstGesture, { passive: true });
window.addEventListener('mouseup', firstGesture, { passive: true });

// --- One tab at a time: two tabs would publish each other's half of the progress. The second one
// says so, saves nothing, and starts once the first one closes.
function loadGame() {
  say('Loading…');
  const script = document.createElement('script');
  script.src = 'shatterbox.js';
  script.onerror = () => say('Shatterbox could not be loaded. Check the connection and reload.');
  document.body.appendChild(script);
}

const lockName = 'shatterbox-saved-data';
Module.lockState = 'asking';
if (navigator.locks && navigator.locks.request) {
  navigator.locks.request(lockName, { ifAvailable: true }, (lock) => {
    if (lock) {
      Module.lockState = 'held';
      loadGame();
      return new Promise(() => {}); // held for the life of the tab
    }
    Module.lockState = 'waiting';
    say('Shatterbox is already open in another tab or window. Close it to play here: this one ' +
        'does not save over its progress.');
    return navigator.locks.request(lockName, () => {
      Module.lockState = 'held';
      loadGame();
      return new Promise(() => {});
    });
  });
} else {
  Module.lockState = 'unsupported';
  loadGame();
}

// --- Offline: the service worker keeps every file of this build.
if ('serviceWorker' in navigator && location.protocol !== 'file:')
  navigator.serviceWorker.register('sw.js').catch((err) => console.warn('No offline copy:', err));
