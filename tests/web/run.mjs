// Plays a scripted run of the browser build in headless Chromium on a phone-sized touch screen:
// start-up to the mod selection, PLAY, taps on the row's arrows that must sing, the battle, and
// a reload that must find the saved progress. Prints the figures and one closing line.
//
//   node run.mjs [BUILD_DIR]     (default: build-web beside tests/; HYMNAL_CHROMIUM picks the
//                                 browser, /usr/bin/chromium by default)
import fs from 'node:fs';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { chromium } from 'playwright-core';

import { downloadSize, mib } from './figures.mjs';
import { GamePage } from './page.mjs';
import { readSavedFiles, readSavedPrefs } from './saved_data.mjs';
import { startServer } from './server.mjs';

const ROOT = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const BUILD = path.resolve(process.argv[2] || path.join(ROOT, 'build-web'));
const OUT = path.join(BUILD, 'test-web');
const CHROMIUM = process.env.HYMNAL_CHROMIUM || '/usr/bin/chromium';
// Seconds; two cores compile the program's wasm far slower than a desktop, hence the room.
const FIRST_FRAME_S = 180;
const SCENE_S = 60;
// The battle's first notes fall about 15 s in; its frame time is read while they do.
const BATTLE_RUN_S = 20;
// The stat the row's first arrow raises: the notes of the dad side reached in the chosen mod.
const PROGRESS_SUFFIX = '_lastestDadNote';

const results = [];
const figures = [];
let game = null;

async function step(name, body) {
  const t0 = Date.now();
  try {
    const note = await body();
    results.push('passed');
    console.log(`ok   ${name} (${((Date.now() - t0) / 1000).toFixed(1)} s)${note ? `: ${note}` : ''}`);
  } catch (e) {
    results.push('failed');
    console.log(`FAIL ${name}: ${e.message}`);
    throw e;
  }
}

async function screenshot(page, name) {
  const file = path.join(OUT, name);
  await page.screenshot({ path: file });
  console.log(`     screenshot ${file}`);
}

// Taps the row's arrows in order, up to `taps` times; a finished row is replaced by the next
// one after a moment, so a missing arrow sends the taps back to the new row's first. Returns
// how many taps landed.
async function tapRow(game, taps) {
  let next = 0;
  let landed = 0;
  while (landed < taps) {
    if (!(await game.rectOnPage(`//note${next}`))) {
      if (next === 0) break;
      next = 0;
      await sleep(1000);
      continue;
    }
    await game.tap(`//note${next}`);
    ++landed;
    ++next;
    await sleep(400);
  }
  return landed;
}

// Waits until every write the game reported is copied to IndexedDB, where the page tells.
async function persisted(game) {
  await game.evaluate(
    () =>
      typeof Module.hymnalPersisted === 'function' &&
      Promise.race([Module.hymnalPersisted(), new Promise((r) => setTimeout(r, 10000))]),
  );
}

// The progress stat the taps raised, as the page saved it: { key, value } (waits a few seconds
// for the copy to IndexedDB first).
async function savedProgress(game, workDir) {
  await persisted(game);
  let files = {};
  const end = Date.now() + 10000;
  for (;;) {
    files = await readSavedFiles(game);
    const prefs = readSavedPrefs(files, workDir);
    const key = prefs && Object.keys(prefs).find((k) => k.endsWith(PROGRESS_SUFFIX) && prefs[k] > 0);
    if (key) return { key, value: prefs[key] };
    if (Date.now() > end) break;
    await sleep(500);
  }
  const held = Object.keys(files);
  throw new Error(
    held.length
      ? `IndexedDB holds ${held.join(', ')} but no *${PROGRESS_SUFFIX} above 0`
      : 'IndexedDB holds no file of the page: saved progress would not outlive it',
  );
}

async function main() {
  if (!fs.existsSync(path.join(BUILD, 'hymnal.html'))) throw new Error(`no ${BUILD}/hymnal.html: run make web first`);
  if (!fs.existsSync(CHROMIUM)) throw new Error(`no browser at ${CHROMIUM}: run scripts/install-web-deps`);
  fs.mkdirSync(OUT, { recursive: true });

  const server = await startServer(BUILD);
  const browser = await chromium.launch({
    executablePath: CHROMIUM,
    headless: true,
    // WebGL through the software rasteriser: the machines that run this have no GPU.
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
  });
  try {
    const context = await browser.newContext({
      viewport: { width: 390, height: 844 },
      deviceScaleFactor: 3,
      isMobile: true,
      hasTouch: true,
    });
    const page = await context.newPage();
    game = new GamePage(page, await context.newCDPSession(page));
    const url = `${server.url}hymnal.html`;

    await step('the page loads cross-origin isolated', async () => {
      await page.goto(url, { waitUntil: 'load', timeout: SCENE_S * 1000 });
      if (!(await game.evaluate(() => self.crossOriginIsolated)))
        throw new Error('crossOriginIsolated is false: the server sent no COOP/COEP, threads cannot start');
      await game.waitFor('the wasm download', () => game.types['hymnal.wasm'] !== undefined, SCENE_S * 1000);
      if (!game.types['hymnal.wasm'].startsWith('application/wasm'))
        throw new Error(`hymnal.wasm came as "${game.types['hymnal.wasm']}", not application/wasm (no streaming compile)`);
      return url;
    });

    let firstFrameMs = 0;
    await step('start-up reaches the mod selection', async () => {
      firstFrameMs = await game.waitFor(
        'the first frame ("hymnal: first frame")',
        () => game.evaluate(() => (typeof Module !== 'undefined' && Module.hymnalFirstFrameMs) || 0),
        FIRST_FRAME_S * 1000,
      );
      if (!game.console.some((l) => l.includes('hymnal: first frame')))
        throw new Error('Module.hymnalFirstFrameMs is set but "hymnal: first frame" was not logged');
      await game.waitForScene('SelectMod', SCENE_S * 1000);
      await sleep(1000);  // the list's entrance tweens
      await screenshot(page, 'select.png');
      return `first frame at ${firstFrameMs.toFixed(0)} ms`;
    });
    figures.push(`time to first frame: ${firstFrameMs.toFixed(0)} ms`);

    // Before any gesture the browser keeps the page's audio suspended; the first tap starts it.
    let audioBeforeTaps = null;
    await step('a tap on PLAY opens the Play scene', async () => {
      audioBeforeTaps = await game.query('audio');
      await game.tap('//btnPlay');
      await game.waitForScene('PlayScene', SCENE_S * 1000);
      await sleep(1500);
      await screenshot(page, 'play.png');
    });

    await step('taps on the arrows sing', async () => {
      const before = await game.query('audio');
      if (!before || before.started === undefined) throw new Error(`query "audio" answered ${JSON.stringify(before)}`);
      // No page may play before a gesture, so a context running before the first tap means the
      // test itself gave one, and what follows would not show that a tap starts the sound.
      if (audioBeforeTaps?.context === 'running')
        throw new Error('the audio context ran before the first tap: the test cannot tell whether a tap starts it');
      await game.waitFor('an arrow of the first row', () => game.rectOnPage('//note0'), SCENE_S * 1000);
      const landed = await tapRow(game, 6);
      let after = before;
      await game.waitFor(
        'the audio context running and sounds started by the taps',
        async () => {
          after = await game.query('audio');
          return after.context === 'running' && after.started > before.started && after.mixed > before.mixed;
        },
        10000,
        () => `before ${JSON.stringify(before)}, after ${JSON.stringify(after)}`,
      );
      await screenshot(page, 'play-tapped.png');
      return (
        `${landed} taps; audio context ${audioBeforeTaps?.context} before the first tap, ${after.context} now; ` +
        `sounds started ${before.started} -> ${after.started}`
      );
    });

    let saved = null;
    await step('the progress of the taps is saved in IndexedDB', async () => {
      saved = await savedProgress(game, path.join(OUT, 'saved-before-reload'));
      return `${saved.key} = ${saved.value}`;
    });

    await step('the Battle button opens the battle', async () => {
      await game.tap('//btnBattle');
      await game.waitForScene('BattleScene', SCENE_S * 1000);
      await sleep(BATTLE_RUN_S * 1000);
      const f = await game.query('frames');
      if (!f || !(f.frames > 0)) throw new Error(`query "frames" answered ${JSON.stringify(f)}`);
      figures.push(
        `battle frame time over the last ${Math.min(f.frames, 120)} frames: avg ${f.avgMs.toFixed(2)} ms, ` +
          `p95 ${f.p95Ms.toFixed(2)} ms, max ${f.maxMs.toFixed(2)} ms`,
      );
      await screenshot(page, 'battle.png');
      return `avg ${f.avgMs.toFixed(2)} ms, p95 ${f.p95Ms.toFixed(2)} ms`;
    });

    await step('saved progress survives a reload', async () => {
      await page.reload({ waitUntil: 'load', timeout: SCENE_S * 1000 });
      await game.waitFor(
        'the first frame after the reload',
        () => game.evaluate(() => (typeof Module !== 'undefined' && Module.hymnalFirstFrameMs) || 0),
        FIRST_FRAME_S * 1000,
      );
      await game.waitForScene('SelectMod', SCENE_S * 1000);
      await sleep(1000);
      await screenshot(page, 'select-reloaded.png');
      // The start-up writes its launch seeding back: a page that did not sync the saved files in
      // would have written fresh ones over them.
      await persisted(game);
      const prefs = readSavedPrefs(await readSavedFiles(game), path.join(OUT, 'saved-after-reload'));
      if (!prefs) throw new Error('prefs.sqlite is gone from IndexedDB after the reload');
      if (!(prefs[saved.key] >= saved.value))
        throw new Error(`${saved.key} was ${saved.value} before the reload and is ${prefs[saved.key]} after it`);
      return `${saved.key} = ${prefs[saved.key]}`;
    });
    game.throwIfBroken();
  } finally {
    await browser.close().catch(() => {});
    await server.stop();
  }
}

let failed = false;
try {
  await main();
} catch (e) {
  failed = true;
  if (results.at(-1) !== 'failed') {
    results.push('failed');
    console.log(`FAIL ${e.message}`);
  }
  if (game) {
    console.log(`--- the page's console (${game.console.length} lines) ---`);
    for (const line of game.console.slice(-300)) console.log(line);
    console.log('--- end of console ---');
  }
}

try {
  const size = downloadSize(BUILD);
  const each = size.files.map((f) => `${f.name} ${mib(f.bytes)} (gzip -9 ${mib(f.gzipBytes)})`).join(', ');
  figures.push(`download: ${mib(size.bytes)}, gzip -9 ${mib(size.gzipBytes)} [${each}]`);
} catch (e) {
  figures.push(`download: not measured (${e.message})`);
}
console.log('figures:');
for (const f of figures) console.log(`  ${f}`);
const count = (r) => results.filter((x) => x === r).length;
console.log(`web: ${count('passed')} passed, ${count('failed')} failed`);
process.exit(failed || count('failed') ? 1 : 0);
