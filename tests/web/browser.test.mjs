// The page in a real browser: Debian's Chromium, headless with its software WebGL 2, driven through
// the DevTools protocol. Real touch events start a run and fire; the game's state is read with the
// same dump commands as the desktop scripts. Run with: node --test tests/web/ (after scripts/web.sh).
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { existsSync, mkdirSync, statSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import path from 'node:path';
import { Browser } from './cdp.mjs';
import { decodePng, variety } from './png.mjs';

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const site = process.env.SB_WEB_DIR ?? path.join(root, 'build/web');
// Pictures and figures for people to look at.
const outDir = path.join(root, 'build/web-test');
const figures = {};
const phone = { width: 360, height: 640, deviceScaleFactor: 2, mobile: true };

let server, browser, page, url;

function freePort() {
  return new Promise((resolve) => {
    const s = createServer().listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });
}

async function waitForServer(port) {
  for (let i = 0; i < 100; ++i) {
    try {
      const r = await fetch(`http://127.0.0.1:${port}/index.html`);
      if (r.ok) return;
    } catch {}
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error('the test server did not start');
}

async function openPage() {
  const p = await browser.newPage();
  await p.send('Emulation.setDeviceMetricsOverride', phone);
  await p.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  return p;
}

function dump(p, what) {
  return p.eval(`Module.runScriptCommand(${JSON.stringify(JSON.stringify({ do: 'dump', ...what }))})`)
    .then((line) => JSON.parse(line));
}

const core = async (p) => (await dump(p, { type: 'CoreController' })).fields;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function picture(p, name) {
  const png = await p.screenshot();
  mkdirSync(outDir, { recursive: true });
  writeFileSync(path.join(outDir, name), png);
  return decodePng(png);
}

before(async () => {
  assert.ok(existsSync(path.join(site, 'index.html')), `${site} holds the page (scripts/web.sh)`);
  const port = await freePort();
  server = spawn('python3', [path.join(root, 'scripts/web_serve.py'), '--port', String(port), '--directory', site],
                 { stdio: 'ignore' });
  await waitForServer(port);
  url = `http://127.0.0.1:${port}/`;
  browser = await Browser.launch();
  page = await openPage();
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.kill();
  if (Object.keys(figures).length) {
    mkdirSync(outDir, { recursive: true });
    writeFileSync(path.join(outDir, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
  }
});

test('the download fits in 12 MB', () => {
  const bytes = ['shatterbox.js', 'shatterbox.wasm', 'shatterbox.data']
    .reduce((sum, f) => sum + statSync(path.join(site, f)).size, 0);
  figures.downloadBytes = bytes;
  assert.ok(bytes <= 12 * 1024 * 1024, `${bytes} bytes`);
});

test('the page opens on the title, in WebGL 2, with an interface over a 3D scene', async () => {
  await page.goto(url);
  // From the navigation to a title that takes taps: the main menu shown and the frames running.
  await page.waitFor('Module.gameStarted');
  const titleMs = await page.waitFor(`(() => {
    try {
      const menu = JSON.parse(Module.runScriptCommand('{"do":"dump","path":"UI/Menus/MainMenu"}'));
      return menu.active && Module.ccall('sb_frames', 'number', [], []) > 2 ? performance.now() : 0;
    } catch { return 0; }
  })()`);
  figures.titleMs = Math.round(titleMs);
  assert.ok(page.console.some((l) => l.includes('WebGL 2.0')), 'the canvas has a WebGL 2 context');
  assert.equal(page.errors.length, 0, page.errors.join('\n'));
  await page.waitFor('Module.ccall("sb_frames", "number", [], []) > 60', { timeoutMs: 60000 });
  const image = await picture(page, 'title.png');
  assert.equal(image.width, phone.width * phone.deviceScaleFactor);
  // The title banner (interface) and the scene under it both have something to show.
  const whole = variety(image, 0, 0, image.width, image.height);
  assert.ok(whole.colours > 200 && whole.commonest < 0.5, `the picture is not blank: ${JSON.stringify(whole)}`);
  const title = await dump(page, { path: 'UI/Menus/MainMenu' });
  assert.equal(title.active, true);
  const scene = variety(image, 0, image.height * 0.45, image.width, image.height * 0.8);
  assert.ok(scene.colours > 50, `the 3D scene shows: ${JSON.stringify(scene)}`);
  assert.equal((await core(page)).CurrentState, 'WARMUP');
});

test('a touch starts the run and touches fire at the targets', async () => {
  await page.tap(phone.width / 2, phone.height * 0.6);
  await page.waitFor(`JSON.parse(Module.runScriptCommand('{"do":"dump","type":"CoreController"}')).fields.CurrentState !== 'WARMUP'`);
  const started = await core(page);
  const balls = started.RemainingBallCount;
  assert.ok(balls > 0);
  await sleep(1500); // the level's banner goes
  // At the targets: the middle of the screen, a little above the centre.
  for (let i = 0; i < 3; ++i) {
    await page.tap(phone.width / 2, phone.height * 0.48);
    await sleep(900);
  }
  const fired = await core(page);
  assert.ok(fired.RemainingBallCount < balls, `balls ${balls} -> ${fired.RemainingBallCount}`);
  const image = await picture(page, 'run.png');
  const v = variety(image, 0, 0, image.width, image.height);
  assert.ok(v.colours > 200 && v.commonest < 0.5, JSON.stringify(v));
  figures.runFrameWorkMs = {
    mean: Number((await page.eval('Module.ccall("sb_frame_work_ms", "number", ["number"], [0])')).toFixed(2)),
    slowest: Number((await page.eval('Module.ccall("sb_frame_work_ms", "number", ["number"], [1])')).toFixed(2)),
  };
});

test('sound plays through Web Audio once a touch has unlocked it', async () => {
  await page.waitFor(`Module.sbAudio && Module.sbAudio.ctx.state === 'running'`);
  const before = await page.eval('Module.ccall("sb_audio_frames", "number", [], [])');
  // The mixer keeps about a tenth of a second queued: as play goes on it hands over more, however
  // slowly a busy machine runs the page's frames.
  const rate = await page.eval('Module.sbAudio.ctx.sampleRate');
  await page.waitFor(`Module.ccall("sb_audio_frames", "number", [], []) - ${before} > ${0.3 * rate}`,
                     { timeoutMs: 60000 });
});

test('links open in a new tab, http and https only; vibration goes to the browser', async () => {
  // The page's own window.open and navigator.vibrate, watched.
  await page.eval(`(() => {
    window.sbOpened = [];
    window.open = (url, target, features) => { window.sbOpened.push([url, target, features]); return null; };
    window.sbVibrations = [];
    navigator.vibrate = (ms) => { window.sbVibrations.push(ms); return true; };
  })()`);
  const cases = [
    ['https://example.org/shatterbox', true],
    ['http://example.org/a?b=c', true],
    ['javascript:alert(1)', false],
    ['file:///etc/passwd', false],
    ['market://details?id=x', false],
  ];
  for (const [address, opens] of cases) {
    const before = (await page.eval('window.sbOpened.length'));
    await page.eval(`Module.ccall('sb_open_url', 'number', ['string'], [${JSON.stringify(address)}])`);
    assert.equal((await page.eval('window.sbOpened.length')) - before, opens ? 1 : 0, address);
  }
  const opened = await page.eval('window.sbOpened');
  assert.deepEqual(opened.map((o) => o[1]), ['_blank', '_blank']);
  assert.ok(opened.every((o) => o[2].includes('noopener')));
  // A shot vibrates (the thrown ball's small one-shot).
  await page.tap(phone.width / 2, phone.height * 0.48);
  await page.waitFor('window.sbVibrations.length > 0');
  assert.ok((await page.eval('window.sbVibrations'))[0] > 0);
});

const readRecord = (p) => p.eval(`(() => { try { return FS.readFile('/data/saved_data.json', { encoding: 'utf8' }); }
                                          catch { return null; } })()`);
// What IndexedDB itself holds for the record, past the game's file system.
const storedRecord = (p) => p.eval(`new Promise((resolve) => {
  const open = indexedDB.open('/data');
  open.onerror = () => resolve(null);
  open.onsuccess = () => {
    const get = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').get('/data/saved_data.json');
    get.onsuccess = () => resolve(get.result && get.result.contents ? new TextDecoder().decode(get.result.contents) : null);
    get.onerror = () => resolve(null);
  };
})`);

let savedRecord;

test('a hidden page pauses the run and saves it into IndexedDB', async () => {
  const syncs = await page.eval('Module.saved.syncs');
  const other = await openPage();
  await browser.send('Target.activateTarget', { targetId: other.targetId });
  await page.waitFor('document.hidden');
  const pause = await dump(page, { type: 'BackgroundPause' });
  assert.equal(pause.fields.Away, true, JSON.stringify(pause.fields));
  await page.waitFor(`Module.saved.syncs > ${syncs} && !Module.saved.syncing`);
  savedRecord = await readRecord(page);
  assert.ok(savedRecord && JSON.parse(savedRecord), 'the record is written');
  assert.equal(await storedRecord(page), savedRecord, 'IndexedDB holds the whole record');
  // Time stands still while away.
  const t0 = (await dump(page, { type: 'CoreController' })).gameTime;
  await sleep(500);
  assert.equal((await dump(page, { type: 'CoreController' })).gameTime, t0);
  await browser.send('Target.closeTarget', { targetId: other.targetId });
  await browser.send('Target.activateTarget', { targetId: page.targetId });
  await page.waitFor('!document.hidden');
  assert.equal((await dump(page, { type: 'BackgroundPause' })).fields.Away, false);
});

test('a second tab says so and does not start over the first', async () => {
  const second = await openPage();
  await second.goto(url);
  await second.waitFor(`Module.lockState === 'waiting'`);
  assert.match(await second.eval(`document.getElementById('status').textContent`), /already open/);
  await sleep(500);
  assert.ok(!(await second.eval('!!Module.gameStarted')), 'the second tab runs no game');
  await browser.send('Target.closeTarget', { targetId: second.targetId });
});

test('a reload keeps the progress', async () => {
  await page.reload();
  await page.waitFor('Module.gameStarted');
  await page.waitFor('Module.ccall("sb_frames", "number", [], []) > 5');
  assert.ok(page.console.some((l) => l.includes('Loading /data/saved_data.json')));
  const after = await readRecord(page);
  assert.ok(after, 'the record is there after the reload');
  // The game may have saved again since it loaded; what it read back is the record it had saved.
  const before = JSON.parse(savedRecord), now = JSON.parse(after);
  for (const key of Object.keys(before))
    if (key !== 'consecutiveDays' && key !== 'lastSessionTime')
      assert.deepEqual(now[key], before[key], `record member ${key}`);
});

test('the manifest installs it full screen in portrait with its own icons', async () => {
  const manifest = await page.eval(`fetch('manifest.webmanifest').then((r) => r.json())`);
  assert.equal(manifest.display, 'fullscreen');
  assert.equal(manifest.orientation, 'portrait');
  for (const icon of manifest.icons) {
    const size = Number(icon.sizes.split('x')[0]);
    const bytes = await page.eval(`fetch(${JSON.stringify(icon.src)}).then((r) => r.arrayBuffer())
                                     .then((b) => Array.from(new Uint8Array(b)))`);
    const image = decodePng(Buffer.from(bytes));
    assert.deepEqual([image.width, image.height], [size, size], icon.src);
    // Drawn by the game: a picture, not a flat square.
    const v = variety(image, 0, 0, size, size);
    assert.ok(v.colours > 50 && v.commonest < 0.5, `${icon.src}: ${JSON.stringify(v)}`);
  }
  // What Chromium itself makes of it: installable, with no errors.
  const { errors } = await page.send('Page.getAppManifest');
  assert.deepEqual(errors, []);
});

test('once loaded, the game plays offline', async () => {
  await page.waitFor(`navigator.serviceWorker.ready.then((r) => !!r.active)`);
  await page.waitFor(`caches.keys().then((k) => k.some((n) => n.startsWith('shatterbox-')))`);
  await page.send('Network.enable');
  await page.send('Network.emulateNetworkConditions',
                  { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  try {
    await page.reload();
    await page.waitFor('Module.gameStarted');
    await page.waitFor('Module.ccall("sb_frames", "number", [], []) > 5');
    assert.equal((await dump(page, { path: 'UI/Menus/MainMenu' })).active, true);
  } finally {
    await page.send('Network.emulateNetworkConditions',
                    { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  }
});

test('the game speaks the first of the browser\'s languages it knows', async () => {
  const french = await browser.newPage();
  await french.send('Emulation.setDeviceMetricsOverride', phone);
  await french.send('Emulation.setUserAgentOverride', { userAgent: 'Mozilla/5.0 Shatterbox test', acceptLanguage: 'tlh,fr-FR,en' });
  await french.send('Page.addScriptToEvaluateOnNewDocument', {
    source: `Object.defineProperty(navigator, 'languages', { get: () => ['tlh', 'fr-FR', 'en'] });`,
  });
  // The first tab holds the saved data: this one waits, so close that one first.
  await browser.send('Target.closeTarget', { targetId: page.targetId });
  page = french;
  await french.goto(url);
  await french.waitFor('Module.gameStarted');
  await french.waitFor('Module.ccall("sb_frames", "number", [], []) > 5');
  const localization = await dump(french, { type: 'LocalizationManager' });
  assert.match(String(localization.fields.CurrentLocale), /(^|\/)fr$/, JSON.stringify(localization.fields));
});

