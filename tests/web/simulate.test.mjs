// The browser build plays the same game as the desktop: the headless runner compiled for node gives
// the native binary's JSON lines for the same seeds, wall times aside.
// Run with: node --test tests/web/ (after scripts/web.sh and the default native build).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile, execFileSync } from 'node:child_process';
import { promisify } from 'node:util';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const native = process.env.SB_NATIVE ?? path.join(root, 'build/default/app/shatterbox');
const web = process.env.SB_WEB_HEADLESS ?? path.join(root, 'build/web/shatterbox-headless.js');

function run(command, args) {
  return execFileSync(command, args, { cwd: root, encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'],
                                       maxBuffer: 64 << 20 });
}

function lines(output) {
  return output.trim().split('\n').filter((l) => l.startsWith('{')).map((l) => {
    const record = JSON.parse(l);
    assert.equal(typeof record.wallTime, 'number', `a run line has its wall time: ${l}`);
    delete record.wallTime;
    return record;
  });
}

test('the builds are there', () => {
  assert.ok(existsSync(native), `${native} (cmake --build --preset default)`);
  assert.ok(existsSync(web), `${web} (scripts/web.sh)`);
});

// Levels of each kind: an early one, one with moving platforms, a boss level; several runs each so
// that the bot's seeds move on too.
const cases = [
  ['--level', '3', '--seed', '7', '--runs', '3'],
  ['--level', '12', '--seed', '41', '--runs', '3', '--bot-seed', '5'],
  ['--level', '25', '--seed', '2', '--runs', '2'],
  ['--level', '40', '--seed', '1234', '--runs', '2', '--cohort', ''],
];

for (const args of cases) {
  test(`simulate ${args.join(' ')} gives the same runs`, () => {
    const expected = lines(run(native, ['simulate', ...args]));
    const actual = lines(run(process.execPath, [web, 'simulate', ...args]));
    assert.ok(expected.length > 0);
    assert.deepEqual(actual, expected);
  });
}

test('compose gives the same sections', () => {
  for (const level of ['1', '17', '60']) {
    const args = ['compose', '--level', level, '--seed', '99'];
    assert.equal(run(process.execPath, [web, ...args]), run(native, args));
  }
});

test('a run recorded natively replays in node', () => {
  const dir = mkdtempSync(path.join(tmpdir(), 'sb-replay-'));
  try {
    const record = path.join(dir, 'run.jsonl');
    run(native, ['simulate', '--level', '12', '--seed', '41', '--bot-seed', '5', '--record', record]);
    assert.ok(readFileSync(record, 'utf8').includes('"check"'), 'the record holds checkpoints');
    // Exit 3 (and a throw here) when the replay does not give the recorded run.
    const out = lines(run(process.execPath, [web, 'simulate', '--replay', record]));
    assert.equal(out.length, 1);
    assert.notEqual(out[0].reason, 'replay_diverged');
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});

test('a seed plays the same run every time, however busy the machine', async () => {
  // Several at once, as on a loaded machine: anything seeded from a clock shows here.
  const args = ['simulate', '--level', '12', '--seed', '42', '--bot-seed', '6'];
  const runs = await Promise.all(Array.from({ length: 8 }, () =>
    promisify(execFile)(native, args, { cwd: root, encoding: 'utf8' }).then((r) => lines(r.stdout))));
  for (const r of runs) assert.deepEqual(r, runs[0]);
});

