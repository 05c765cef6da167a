// Plays each section template alone in the page, in headless Chromium, firing at it, and prints the
// game's own work per frame (update and draw, the browser's compositing aside) while it plays: the
// mean and the slowest of its last 256 frames (after its first tenth of a second), heaviest first.
// usage: node scripts/web_frames.mjs [--seconds S] [folders or templates, default templates/sections/basic]
// (after scripts/web.sh)
import { spawn } from 'node:child_process';
import { existsSync, readdirSync } from 'node:fs';
import { createServer } from 'node:net';
import path from 'node:path';
import { Browser } from '../tests/web/cdp.mjs';

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..');
const args = process.argv.slice(2);
let seconds = 4.5;
if (args[0] === '--seconds') {
  seconds = Number(args[1]);
  args.splice(0, 2);
}
// Folders of templates, or templates, as content paths.
const sections = (args.length ? args : ['templates/sections/basic']).flatMap((where) =>
  existsSync(path.join(root, 'content', `${where}.json`))
    ? [where]
    : readdirSync(path.join(root, 'content', where)).filter((f) => f.endsWith('.json'))
      .map((f) => `${where}/${f.slice(0, -5)}`).sort());
const phone = { width: 360, height: 640, deviceScaleFactor: 2, mobile: true };
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const port = await new Promise((resolve) => {
  const s = createServer().listen(0, '127.0.0.1', () => {
    const { port: p } = s.address();
    s.close(() => resolve(p));
  });
});
const server = spawn('python3', [path.join(root, 'scripts/web_serve.py'), '--port', String(port), '--directory',
                                  path.join(root, 'build/web')], { stdio: 'ignore' });
const browser = await Browser.launch();
try {
  for (let i = 0; i < 100; ++i) {
    try {
      if ((await fetch(`http://127.0.0.1:${port}/index.html`)).ok) break;
    } catch {}
    await sleep(50);
  }
  const page = await browser.newPage();
  await page.send('Emulation.setDeviceMetricsOverride', phone);
  await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  await page.goto(`http://127.0.0.1:${port}/`);
  await page.waitFor('Module.ccall && Module.ccall("sb_frames", "number", [], []) > 60', { timeoutMs: 60000 });
  const rows = [];
  for (const section of sections) {
    if (!await page.eval(`Module.ccall("sb_play_section", "number", ["string"], [${JSON.stringify(section)}])`)) {
      console.error(`${section}: not played (see the page's log)`);
      continue;
    }
    // The frames that build the section are left out.
    await sleep(100);
    await page.eval('Module.ccall("sb_frame_work_restart", null, [], [])');
    const start = Date.now();
    while (Date.now() - start < seconds * 1000) {
      await page.tap(phone.width / 2, phone.height * 0.48);
      await sleep(350);
    }
    const work = (which) => page.eval(`Module.ccall("sb_frame_work_ms", "number", ["number"], [${which}])`);
    rows.push({ section, mean: await work(0), slowest: await work(1) });
  }
  rows.sort((a, b) => b.mean - a.mean);
  for (const r of rows) console.log(`${r.mean.toFixed(2)} ms mean, ${r.slowest.toFixed(2)} ms slowest  ${r.section}`);
} finally {
  await browser.close();
  server.kill();
}
